#pragma once

// The interface texts of customers, kinds of booking, statuses and warnings, by number
// (defaulttexts.cpp holds them in the three languages).
namespace CustomerText {
enum : int
{
    Customers = 400, // "Kunder"
    Services, // "Ydelser"
    CustomerLabel, // "Kunde:"
    ServiceLabel, // "Ydelse:"
    StatusLabel, // "Status:"
    Booked, // "Booket"
    Confirmed, // "Bekræftet"
    Arrived, // "Mødt"
    NoShow, // "Udeblevet"
    Cancelled, // "Aflyst"
    Export, // "Eksporter kundens data"
    Erase, // "Slet kunde"
    Name, // "Navn"
    Phone, // "Telefon"
    Email, // "E-mail"
    Note, // "Note"
    Minutes, // "Minutter"
    Colour, // "Farve"
    Search, // "Søg:"
    NoShows, // "Udeblevet: %1"
    Overlap, // "%1 har allerede en aftale %2-%3: %4. Gem alligevel?"
    OutsideHours, // "Aftalen ligger uden for åbningstiden. Gem alligevel?"
    InPast, // "Aftalen starter i fortiden. Gem alligevel?"
    NoHeading, // "Aftalen har ingen overskrift. Gem alligevel?"
    NoResource, // "Kolonnen viser ingen ressource, så aftalen er ikke gemt."
    NewCustomer, // "Der er ingen kunde med navnet %1. Opret kunden?"
    Exported, // "Kundens data er skrevet til %1."
    EraseQuestion, // "Slet alle personoplysninger om %1? Aftalerne bliver stående uden navn og tekst."
    Erased, // "%1 er slettet. %2 aftaler er bevaret som tider uden personoplysninger."
    New, // "&Ny"
    Save, // "&Gem"
    Customer, // "Kunde"
    ShowCancelled, // "Vis aflyste"
    ChangedElsewhere, // "Ændret på en anden arbejdsstation i mellemtiden. Intet er gemt."
    Bookings, // "Aftaler"
    Yes, // "&Ja"
    No, // "&Nej"
    CustomersExtra, // "Kunder, ydelser og status": the settings window's box
    WarningsExtra, // "Advarsler før en aftale gemmes"
    Clashes, // "Disse aftaler overlapper andre aftaler:\n\n%1\n\nGem alligevel?"
    ClashLine, // "%1 %2-%3 %4 (overlapper %5-%6 %7)": the date, times and heading of both
    MoreClashes, // "og %1 flere"
    Compacting = 445, // "Kundens oplysninger fjernes fra databasefilen ..."
    CompactionLate, // "Databasefilen er i brug; dens ledige plads ryddes ved næste start."
};
}
