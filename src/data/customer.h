#pragma once

#include <QString>

// One row of Customers: a person the business books, with what they gave to be reached.
struct Customer
{
    int id = 0; // id; 0 for one not stored yet
    QString name; // NAME
    QString phone; // PHONE
    QString email; // EMAIL
    QString note; // NOTE: free text

    bool operator==(const Customer &) const = default;
};

// How a customer is named where a booking shows them: "Kirsten Ølgaard, 61728394", or the name
// alone when no phone is stored.
inline QString customerLabel(const Customer &c)
{
    return c.phone.isEmpty() ? c.name : c.name + QStringLiteral(", ") + c.phone;
}
