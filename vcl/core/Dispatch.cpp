#include "Dispatch.h"

#include <vcl/Forms.h>

namespace vcl {

void ShowCurrentException() noexcept {
    try {
        try {
            throw;
        } catch (Exception& e) {
            Application->ShowException(&e);
        } catch (const std::exception& e) {
            Exception shown(e.what());
            Application->ShowException(&shown);
        } catch (...) {
            Exception shown("");
            Application->ShowException(&shown);
        }
    } catch (...) {
        // Showing failed as well; the event loop goes on all the same.
    }
}

}  // namespace vcl
