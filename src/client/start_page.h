#pragma once

#include <string>

// The merchant service's login page, fixed by the build.
inline std::string MerchantStartUrl() { return std::string(MERCHANT_ORIGIN) + "/member/login.jhtml?action=client"; }
