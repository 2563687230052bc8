// The bounds of the HTTP side: threads, memory and connections, the
// deadlines of a request (RequestDeadlines.h) and the shares of connections
// and upload bodies per client address (AcceptPolicy.h).
#pragma once

#include "CheckQueue.h"

#include <cstddef>

struct CHttpLimits {
    unsigned nThreads = 2;
    // Memory for one connection's request line, headers and reply head;
    // longer requests are answered 414 or 431.
    std::size_t nConnectionMemory = 64 * 1024;
    unsigned nConnectionLimit = 1000;
    // Connections one client address may hold open at once; more are
    // refused at once, so that one address cannot take every slot.
    unsigned nConnectionsPerAddress = 64;
    // The last quarter of the slots is kept for addresses that hold fewer
    // than this many connections, so that a few busy addresses cannot lock
    // the others out.
    unsigned nFewConnections = 4;
    // Seconds from a connection's start, or from the end of its previous
    // request, to the end of the next request's headers; a client that
    // trickles its headers slower is disconnected.
    unsigned nHeaderTimeout = 5;
    // A request body must come at this many bytes a second at least, in
    // every window of nBodyGraceMs from the end of the headers on; and
    // headers and body together within nRequestTimeout seconds. A client
    // that sends slower, or stalls, is disconnected.
    std::size_t nMinBodyRate = 16 * 1024;
    unsigned nBodyGraceMs = 2000;
    unsigned nRequestTimeout = 20;
    // Replay uploads whose bodies are read at once, in all and from one
    // address; more are answered 503 before their bodies are read.
    unsigned nUploadsReading = 32;
    unsigned nUploadsReadingPerAddress = 2;
    unsigned nListenBacklog = 1024;
    // Seconds a connection may stay silent before it is closed.
    unsigned nIdleTimeout = 10;
    CCheckLimits checks;
};
