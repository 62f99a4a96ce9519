#pragma once
// Marks a saw object; it carries no data of its own.
#include "platform/engine/Engine.h"

class TrapSaw : public platform::Component {};
