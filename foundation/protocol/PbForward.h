#pragma once
// The arena's protocol messages, named but not defined: code outside the
// realtime transport only passes them along, so it needs no generated code.
// The schema's package is `pb`; game code writes `Pb::`.

namespace pb {
class RetInfo;  // lobby-service reply: result code, transaction id, data bytes
}  // namespace pb

namespace Pb = pb;
