// Checking and showing the web addresses the settings file holds.
#pragma once

#include "OnlineSettings.h"

#include <string>
#include <vector>

// An http: or https: address with a host, without a fragment ("#"), spaces
// or control characters; with bQueryAllowed false, without a query ("?")
// either, so that a path can be put after it.
bool IsValidWebAddress(const std::string& address, bool bQueryAllowed);

// The address without the user name and password before its host
// ("http://user:secret@host/" is "http://host/"), for showing.
std::string WithoutUserInfo(const std::string& address);

// Replaces each address of `online` that is no valid one by its default:
// the table's address is a base that the table's paths go below, the home
// page is a page, the contact address an e-mail address. Returns a note for
// the log per replaced value.
std::vector<std::string> ValidateOnlineSettings(OnlineSettings& online);
