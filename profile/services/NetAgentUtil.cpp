#include "profile/services/NetAgentUtil.h"

engine::Static<std::string> NetAgentUtil::HASH_SALT;
