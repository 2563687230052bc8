// Finding games: one query datagram to the address given, the answers of
// the hosts that hear it. The query is padded to the size of the largest
// answer and more: a host answers no smaller one, so nobody can make it
// send more than it was sent. A host answers on its game port itself (ENet's
// socket, through its intercept hook; LanAnswer.h), so a LAN game needs
// one UDP port open and no other.
#include "EnetLink.h"
#include "OutsideText.h"
#include "NetGame.h"

#include <algorithm>
#include <chrono>

std::vector<NetFoundGame> FindLanGames(const std::string& broadcastAddress, int port, int timeoutMs)
{
    std::vector<NetFoundGame> found;
    if (!EnsureEnet() || port <= 0 || port > 0xFFFF)
        return found;
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, broadcastAddress.c_str()) != 0)
        return found;
    address.port = static_cast<enet_uint16>(port);
    const ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (socket == ENET_SOCKET_NULL)
        return found;
    enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
    enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
    NetMessage query;
    query.eType = NetMsg::Query;
    std::string bytes = EncodeNetMessage(query);
    ENetBuffer buffer;
    buffer.data = bytes.data();
    buffer.dataLength = bytes.size();
    enet_socket_send(socket, &address, &buffer, 1);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0)
            break;
        enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
        if (enet_socket_wait(socket, &condition, static_cast<enet_uint32>(left)) != 0)
            break;
        if (!(condition & ENET_SOCKET_WAIT_RECEIVE))
            continue;
        char received[512];
        ENetBuffer in;
        in.data = received;
        in.dataLength = sizeof received;
        ENetAddress from{};
        const int length = enet_socket_receive(socket, &from, &in, 1);
        if (length <= 0)
            continue;
        NetMessage answer;
        if (ParseNetMessage(std::string_view(received, static_cast<std::size_t>(length)), answer) !=
                NetParse::Ok ||
            answer.eType != NetMsg::Answer)
            continue;
        char host[64] = {};
        if (enet_address_get_host_ip(&from, host, sizeof host) != 0)
            continue;
        NetFoundGame game;
        game.strAddress = host;
        game.nPort = answer.nPort;
        game.strHostName = ShownText(answer.strName, kMaxNetNameBytes);
        game.nMachines = answer.nMachines;
        game.bPassword = answer.bPassword;
        game.bRunning = answer.bRunning;
        const bool bKnown = std::any_of(found.begin(), found.end(), [&](const NetFoundGame& g) {
            return g.strAddress == game.strAddress && g.nPort == game.nPort;
        });
        if (!bKnown)
            found.push_back(std::move(game));
    }
    enet_socket_destroy(socket);
    return found;
}
