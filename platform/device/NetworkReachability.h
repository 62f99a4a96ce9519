/*
 * The connection states Device can report: none, carrier or local network.
 */
#pragma once

namespace platform {

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

}  // namespace platform
