#pragma once

#include <optional>

// Where a booking stands. Stored as its number; a booking without a stored status is Booked,
// as every row written by a copy that knows no status is.
enum class BookingStatus
{
    Booked = 0,
    Confirmed = 1,
    Arrived = 2,
    NoShow = 3,
    Cancelled = 4
};

inline constexpr int bookingStatusCount = 5;

// A status number as stored; an unknown number (written by a later version) reads as Booked.
BookingStatus bookingStatusFromNumber(int number);

// What a booking holds beyond its Schedules row: its customer, its kind (service) and its
// status, kept in BookingDetails under the appointment's KEYFIELD (customertables.h).
struct BookingDetails
{
    std::optional<int> customer; // Customers.id
    std::optional<int> service; // Services.id
    BookingStatus status = BookingStatus::Booked;

    // A booking without a stored row holds exactly this.
    bool isPlain() const { return !customer && !service && status == BookingStatus::Booked; }
    // Cancelled bookings stay visible but hold no time.
    bool takesTime() const { return status != BookingStatus::Cancelled; }
    bool operator==(const BookingDetails &) const = default;
};
