/*
 * Defines the one bench record that the other files share.
 */
#include "app/BenchState.h"

BenchState bench;
