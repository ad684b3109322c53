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
set(_origin_scheme "${CMAKE_MATCH_1}")
set(_origin_host "${CMAKE_MATCH_2}")
set(_origin_port "${CMAKE_MATCH_7}")
if(NOT _origin_port STREQUAL "" AND (_origin_port LESS 1 OR _origin_port GREATER 65535))
  message(FATAL_ERROR "MERCHANT_ORIGIN='${MERCHANT_ORIGIN}': port ${_origin_port} is out of range 1-65535")
endif()
# Leading zeros would otherwise survive into the start page.
if(NOT _origin_port STREQUAL "")
  math(EXPR _origin_port "${_origin_port}")
endif()
# The engine drops a scheme's default port from every URL it reports, so the
# start page must not carry one either, or a crash on it is never recognised.
string(TOLOWER "${_origin_scheme}" _origin_scheme)
if((_origin_scheme STREQUAL "http" AND _origin_port STREQUAL "80") OR
   (_origin_scheme STREQUAL "https" AND _origin_port STREQUAL "443"))
  set(_origin_port "")
endif()
set(MERCHANT_ORIGIN_NORMALISED "${_origin_scheme}://${_origin_host}")
if(NOT _origin_port STREQUAL "")
  string(APPEND MERCHANT_ORIGIN_NORMALISED ":${_origin_port}")
endif()
# Scheme and host compare case-insensitively; the start page is kept in lower case.
string(TOLOWER "${MERCHANT_ORIGIN_NORMALISED}" MERCHANT_ORIGIN_NORMALISED)
message(STATUS "Merchant origin: ${MERCHANT_ORIGIN_NORMALISED}")
