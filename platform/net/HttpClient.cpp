/*
 * Keeps the shared client in a function-local static, which exists from first use and is null
 * until SetShared() fills it.
 */
#include "platform/net/HttpClient.h"

namespace platform {

namespace {
std::shared_ptr<HttpClient>& SharedSlot() {
    static std::shared_ptr<HttpClient> client;
    return client;
}
}  // namespace

std::shared_ptr<HttpClient> HttpClient::Shared() {
    return SharedSlot();
}

void HttpClient::SetShared(std::shared_ptr<HttpClient> client) {
    SharedSlot() = std::move(client);
}

}  // namespace platform
