#pragma once
// Marks a trap gate object; it carries no data of its own.
#include "platform/engine/Engine.h"

class TrapGate : public platform::Component {};
