/*
 * Turns a stored status number into a status.
 */
#include "bookingdetails.h"

BookingStatus bookingStatusFromNumber(int number)
{
    // Only 1 to 4 pass through; 0, negatives and 5 or more read as Booked.
    return number > 0 && number < bookingStatusCount ? BookingStatus(number) : BookingStatus::Booked;
}
