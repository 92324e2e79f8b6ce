#pragma once

#include <QString>

#include <curl/curl.h>

// libcurl, loaded the first time an FTP request is made. Linked into the program, it and the
// thirty libraries under it were loaded by every start, FTP or not.
struct TCurlLibrary
{
    // The library, loaded on the first call; null (and the reason in `error`) when it cannot be.
    static const TCurlLibrary *Get(QString *error = nullptr);

    CURLcode (*GlobalInit)(long flags) = nullptr;
    CURL *(*EasyInit)() = nullptr;
    void (*EasyCleanup)(CURL *curl) = nullptr;
    void (*EasyReset)(CURL *curl) = nullptr;
    CURLcode (*EasySetopt)(CURL *curl, CURLoption option, ...) = nullptr;
    CURLcode (*EasyPerform)(CURL *curl) = nullptr;
    CURLcode (*EasyGetinfo)(CURL *curl, CURLINFO info, ...) = nullptr;
    const char *(*EasyStrerror)(CURLcode code) = nullptr;
    curl_slist *(*SlistAppend)(curl_slist *list, const char *text) = nullptr;
    void (*SlistFreeAll)(curl_slist *list) = nullptr;
};
