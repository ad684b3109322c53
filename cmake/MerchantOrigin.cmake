# The merchant service's origin is fixed at build time; a malformed one must
# not turn into a binary with a broken start page.
set(MERCHANT_ORIGIN "https://merchant.example.com" CACHE STRING "scheme://host[:port] of the merchant service")

set(_origin_regex "^(https?)://([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*|\\[[0-9A-Fa-f:.]+\\])(:([0-9]+))?$")
if(NOT MERCHANT_ORIGIN MATCHES "${_origin_regex}")
  message(FATAL_ERROR
    "MERCHANT_ORIGIN='${MERCHANT_ORIGIN}' is not of the form scheme://host[:port] "
    "(scheme http or https, no path, query, user or trailing slash), "
    "for example -DMERCHANT_ORIGIN=https://merchant.example.com")
endif()
set(_origin_port "${CMAKE_MATCH_7}")
if(NOT _origin_port STREQUAL "" AND (_origin_port LESS 1 OR _origin_port GREATER 65535))
  message(FATAL_ERROR "MERCHANT_ORIGIN='${MERCHANT_ORIGIN}': port ${_origin_port} is out of range 1-65535")
endif()
# Scheme and host compare case-insensitively; the start page is kept in lower case.
string(TOLOWER "${MERCHANT_ORIGIN}" MERCHANT_ORIGIN_NORMALISED)
message(STATUS "Merchant origin: ${MERCHANT_ORIGIN_NORMALISED}")
