// What both platforms' requests share; sending them is each platform's (desktop/, web/).
#include "platform/net/http_get.h"

namespace eng {

HttpGet::HttpGet(std::string url, float timeout_seconds) { start(std::move(url), timeout_seconds); }

HttpGet::~HttpGet() { abandon(); }

void HttpGet::begin(std::string url) {
    abandon();
    url_ = std::move(url);
    done_ = succeeded_ = false;
    status_ = 0;
    body_.clear();
    error_.clear();
}

}  // namespace eng
