"""Reads an iCalendar file with python-icalendar, a second implementation beside libical, and
prints what it found as JSON: the VTIMEZONE names and every VEVENT's fields, times as written
(with their TZID) and as UTC."""
import datetime
import json
import sys

from icalendar import Calendar


def when(prop):
    value = prop.dt
    out = {"local": value.strftime("%Y-%m-%dT%H:%M:%S"), "tzid": prop.params.get("TZID", "")}
    if isinstance(value, datetime.datetime) and value.tzinfo is not None:
        out["utc"] = value.astimezone(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%S")
    return out


calendar = Calendar.from_ical(open(sys.argv[1], "rb").read())
events = []
for event in calendar.walk("VEVENT"):
    fields = {}
    for name in ("UID", "SUMMARY", "DESCRIPTION", "LOCATION", "STATUS", "X-MIRVO-COLOR"):
        if name in event:
            fields[name] = str(event[name])
    for name in ("DTSTART", "DTEND", "RECURRENCE-ID"):
        if name in event:
            fields[name] = when(event[name])
    if "RRULE" in event:
        fields["RRULE"] = event["RRULE"].to_ical().decode()
    events.append(fields)
zones = [str(zone["TZID"]) for zone in calendar.walk("VTIMEZONE")]
print(json.dumps({"zones": zones, "events": events}))
