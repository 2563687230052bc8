// What the online commands need from the game window: its cursor, its
// message box, its link field, a wait for the request that keeps the window
// painting, and the ports and addresses it was given.
#pragma once

#include "HttpClientPort.h"
#include "OnlineSettings.h"
#include "UrlOpener.h"

#include <string>

inline constexpr char kReplayContentType[] = "application/octet-stream";

class IOnlineHost {
public:
    virtual ~IOnlineHost() = default;
    // The busy cursor during a web action, the arrow after it.
    virtual void ShowBusyCursor() = 0;
    virtual void ShowArrowCursor() = 0;
    // A message box with the string-table text `id` and an OK button.
    virtual void ShowMessage(int id) = 0;
    // Runs client.Get(url) and returns its reply; the user waits meanwhile.
    virtual HttpReply Fetch(IHttpClient& client, const std::string& url) = 0;
    // Posts a replay as client.Post does, the user waiting as for Fetch.
    virtual HttpReply Upload(IHttpClient& client, const std::string& url, const std::string& body)
    {
        return client.Post(url, body, kReplayContentType);
    }
    // The replay of the game whose score is on offer; empty without one.
    virtual std::string FinishedGameReplay() { return {}; }
    // Draws the game's link (what it offers now) in the status strip.
    virtual void ShowGameLink() = 0;
    // The request's client and the browser's opener; null when there is none.
    virtual IHttpClient* HttpClient() = 0;
    virtual IUrlOpener* UrlOpener() = 0;
    // The table's and the home page's addresses.
    virtual const OnlineSettings& Online() const = 0;
};
