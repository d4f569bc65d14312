#pragma once

#include <QString>

// The software licence agreement that the first-run assistant shows and the user agrees
// to: plain text in numbered sections.
[[nodiscard]] QString SoftwareLicenseAgreement();
