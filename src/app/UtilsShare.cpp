// Utils: sharing a screenshot and the review request.

#include "app/Utils.h"

void Utils::requestToReview() {}
