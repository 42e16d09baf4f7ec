// What the book's server answers, path by path: the pages and the API. Every
// request has passed the access rule before it gets here.
#pragma once

#include <functional>
#include <string>

#include "tools/serve/DownloadJobs.h"
#include "tools/serve/SharedBook.h"

namespace httplib {
class Server;
}

namespace ventrix::serve {

struct ServeContext {
    std::string bookPath;
    SharedBook& book;
    DownloadJobs& downloads;
    std::function<void()> stop;  // ends the server once the answer is sent
};

void AddBookRoutes(httplib::Server& server, ServeContext& context);

// The edits of flights and sites, the sites, gliders and statistics.
void AddEditRoutes(httplib::Server& server, ServeContext& context);

}  // namespace ventrix::serve
