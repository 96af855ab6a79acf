#pragma once
// PavikAccountPlayer — the account answer of the publisher SDK
// (id|phone|is_auth|bind_type). An empty phone is no phone bound; is_auth 1
// is real-name authentication passed; bind_type "1" is QQ, "2" WeChat.

#include <cstdint>
#include <string>

class PavikAccountPlayer {
public:
    std::string _id;         // the SDK's account id
    std::string _phone;      // bound phone number; empty when none
    int32_t _is_auth = 0;    // 1: real-name authentication passed
    std::string _bind_type;  // "1" QQ, "2" WeChat
};
