#pragma once
// The inside of RoomNetwork: one io_context run by a few threads.
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <thread>
#include <vector>

#include "platform/room/room_network.h"

namespace platform::room {

struct RoomNetwork::Impl {
    boost::asio::io_context ioc;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{
        ioc.get_executor()};
    std::vector<std::thread> threads;
};

}  // namespace platform::room
