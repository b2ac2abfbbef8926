/*
 * Hands the panel's header on to whatever includes the frame.
 */
#pragma once
#include "one/panel.h"
class TFrame {};
