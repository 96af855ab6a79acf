#pragma once
// How the local test servers answer under a Fault (DeliveryServer.h): the
// part before the body (delay, redirect, error status) and the body itself
// (whole, cut or stalled).

#include <memory>
#include <optional>
#include <string>

#include "tests/servers/http/DeliveryServer.h"

namespace httplib {
struct Response;
}

namespace httppeer {

// Waits the fault's delay, then answers a redirect or an error status page;
// true when it answered (the body is then not sent).
bool AnswerBeforeBody(const std::optional<Fault>& fault, httplib::Response& response);

// Sends the body as the fault says: whole, or cut / stalled part-way (in
// small pieces, so a cut or stall lands mid-transfer).
void SendBody(const std::optional<Fault>& fault, std::shared_ptr<const std::string> body, const std::string& contentType,
              httplib::Response& response);

}  // namespace httppeer
