#pragma once
// The fixed texts of the guide pages, one entry per page key in key order,
// with the row-count runs left as markers (see GuidePages.h).

#include <vector>

#include "guide/GuidePages.h"

namespace numexa {

const std::vector<GuidePage>& GuidePageTexts();

} // namespace numexa
