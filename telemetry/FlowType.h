#pragma once
// Sent as the name unchanged ("source", "sink").
enum class FlowType : int { source = 0, sink = 1 };
