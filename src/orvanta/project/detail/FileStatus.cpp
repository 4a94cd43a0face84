/*
 * Asks through an error code, so a failed read answers false instead of throwing; a dangling
 * symbolic link counts as absent.
 */
#include "orvanta/project/detail/FileStatus.h"

#include <system_error>

namespace Orvanta::detail {

bool fileExists(std::filesystem::path const& path) {
  std::error_code error;
  std::filesystem::file_status const status = std::filesystem::status(path, error);
  return std::filesystem::status_known(status) &&
         status.type() != std::filesystem::file_type::not_found;
}

}  // namespace Orvanta::detail
