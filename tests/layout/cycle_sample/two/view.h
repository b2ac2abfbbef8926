/*
 * Gets the panel's header only by way of the frame.
 */
#pragma once
#include "two/frame.h"
class TView {};
