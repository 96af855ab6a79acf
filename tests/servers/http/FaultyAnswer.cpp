/*
 * Carries out a Fault on one response, in two steps that the handler calls in order.
 * AnswerBeforeBody may finish the response alone; if it returns false, SendBody sends the content.
 */
#include "tests/servers/http/FaultyAnswer.h"

#include <httplib.h>

#include <algorithm>
#include <thread>

namespace httppeer {

bool AnswerBeforeBody(const std::optional<Fault>& fault, httplib::Response& response) {
    if (!fault) return false;
    if (fault->delay.count() > 0) std::this_thread::sleep_for(fault->delay);
    // A redirect wins over a status when both are set. A delay alone falls through to false, so
    // the body still follows, only late.
    if (!fault->redirectTo.empty()) {
        response.set_redirect(fault->redirectTo);
        return true;
    }
    if (fault->status != 0) {
        response.status = fault->status;
        response.set_content("<html><body>error " + std::to_string(fault->status) + "</body></html>", "text/html");
        return true;
    }
    return false;
}

void SendBody(const std::optional<Fault>& fault, std::shared_ptr<const std::string> body, const std::string& contentType,
              httplib::Response& response) {
    if (!fault || (!fault->cutAfter && !fault->stallAfter)) {
        response.set_content(*body, contentType);
        return;
    }
    const Fault f = *fault;
    // The library calls the provider after the handler has returned, so the lambda owns a share of
    // the body and a copy of the fault.
    response.set_content_provider(
        body->size(), contentType, [body, f](size_t offset, size_t length, httplib::DataSink& sink) {
            size_t end = offset + length;
            if (f.cutAfter) {
                if (offset >= *f.cutAfter) return false;  // close: the body is cut
                end = std::min(end, *f.cutAfter);
            }
            // With 10000 bytes and stallAfter 5000, the first call writes 5000, sleeps, then sends
            // up to 9096; the next starts past the mark and does not stall again.
            if (f.stallAfter && offset <= *f.stallAfter && end > *f.stallAfter) {
                sink.write(body->data() + offset, *f.stallAfter - offset);
                std::this_thread::sleep_for(f.stall);
                offset = *f.stallAfter;
            }
            end = std::min(end, offset + 4096);
            return sink.write(body->data() + offset, end - offset);
        });
}

}  // namespace httppeer
