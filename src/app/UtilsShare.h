#pragma once

// Sharing a screenshot and the store review request.
namespace Utils {

// Captures the next frame to "captured.png" in the writable directory and shares it with the
// promotional text (text only when the capture fails).
void requestToShare();
// The store review request: deliberately does nothing.
void requestToReview();

}  // namespace Utils
