#pragma once

// What a component handed to its HTTP object, decoded back to the request text.

#include "services/korvo/KorvoHttp.h"
#include "services/korvo/KorvoWebComponent.h"
#include "services/korvo/SSEncDec.h"

#include <memory>
#include <string>

namespace test {

// A service address where nothing listens: requests built by offline tests
// go nowhere, and never reach a stand-in another test runs on 127.0.0.1.
inline const char* offlineConfig()
{
    return "GGI: 42\nKorvoURL: http://127.0.0.9/korvo/api.php\nKVPHPVerNo: 1.0\n";
}

// The decoded "b=" text of the last request, empty when there was none.
inline std::string sentText(lumora::KorvoWebComponent& component)
{
    const char* data = component.GetHttp()->GetRequestData();
    if (!data)
        return "";
    const std::string request = data;
    size_t start = request.find("?b=");
    if (start != std::string::npos) {
        start += 3;
    } else {
        start = request.find("\r\n\r\nb=");
        if (start == std::string::npos)
            return "";
        start += 6;
    }
    const size_t end = request.find("&v=", start);
    const std::string blob = request.substr(start, end - start);
    std::unique_ptr<char[]> text(lumora::SSEncDec_Blob2String(blob.c_str()));
    return text ? text.get() : "";
}

inline bool sentByPost(lumora::KorvoWebComponent& component)
{
    const char* data = component.GetHttp()->GetRequestData();
    return data && std::string(data).rfind("POST ", 0) == 0;
}

} // namespace test
