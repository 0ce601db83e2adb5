/*
 * Defines the one shared focus record, which starts with the ring hidden.
 */
#include "furniture/PanelFocus.h"

PanelFocus panelFocus;
