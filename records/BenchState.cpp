/*
 * Gives the shared record its storage, starting zeroed with empty key text.
 */
#include "records/BenchState.h"

BenchState bench;
