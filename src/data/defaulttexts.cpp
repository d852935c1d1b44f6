/*
 * Holds the built-in interface texts as one table of numbered rows, each with a Danish, a Swedish
 * and a Norwegian version, and turns that table on first use into a flat list of (language,
 * number, text) entries. defaultTexts builds the list once and hands the same vector to every
 * caller. builtInLanguageText searches that list for one language and number. Numbers have gaps,
 * and a lookup of a number the table lacks gives an empty string rather than a text from another
 * number.
 */
#include "defaulttexts.h"

namespace {

// One row of the table: a text number and its three translations, kept as UTF-8 literals and
// turned into QString only when defaultTexts builds its list, which reads every column of every
// row.
struct Row
{
    // The number a text is looked up by, shared by the three languages of its row; rows go up in
    // number but skip some (there is no 51 to 53, for example), so each number appears once per
    // language.
    int number;
    // An '&' marks the letter Qt underlines as the mnemonic in labels and buttons, and each
    // language places its own; '%1' is a placeholder for QString::arg, and the rows that have one
    // have it in all three languages.
    const char *danish;
    const char *swedish;
    const char *norwegian;
};

// clang-format off
const Row rows[] = {
    { 1, "&Udskriv", "&Skriv ut", "&Skriv ut" },
    { 2, "&Quit", "&Avsluta", "&Avslutt" },
    { 3, "Normal uden Ressource.", "Normal utan resurs.", "Normal uten ressurs." },
    { 4, "Flere dage pr. Ressource.", "Flera dagar per resurs.", "Flere dager per ressurs." },
    { 5, "Flere Ressourcer pr dag.", "Flera resurser per dag.", "Flere ressurser per dag." },
    { 6, "Dag", "Dag", "Dag" },
    { 7, "Dage", "Dagar", "Dager" },
    { 8, "Ressource", "Resurs", "Ressurs" },
    { 9, "Ressource kartotek", "Resursregister", "Ressursregister" },
    { 10, "Aftaler", "Bokningar", "Avtaler" },
    { 11, "Åbnings tider", "Öppettider", "Åpningstider" },
    { 12, "Indstillinger", "Inställningar", "Innstillinger" },
    { 13, "&Opret / ret aftale", "&Skapa / ändra bokning", "&Opprett / endre avtale" },
    { 14, "O&pdater", "&Uppdatera", "O&ppdater" },
    { 15, "Tilbage", "Bakåt", "Tilbake" },
    { 16, "Frem", "Framåt", "Frem" },
    { 17, "&Slet", "&Radera", "&Slett" },
    { 18, "&Luk", "&Stäng", "&Lukk" },
    { 19, "Den:", "Den:", "Den:" },
    { 20, "Fra:", "Från:", "Fra:" },
    { 21, "Til:", "Till:", "Til:" },
    { 22, "Farve:", "Färg:", "Farge:" },
    { 23, "Overskrift", "Rubrik", "Overskrift" },
    { 24, "Tekst", "Text", "Tekst" },
    { 25, "&Fortryd", "&Ångra", "&Angre" },
    { 26, "&Ok", "&OK", "&OK" },
    { 27, "Benyt åbnings tider", "Använd öppettider", "Bruk åpningstider" },
    { 28, "Mandag", "Måndag", "Mandag" },
    { 29, "Tirsdag", "Tisdag", "Tirsdag" },
    { 30, "Onsdag", "Onsdag", "Onsdag" },
    { 31, "Torsdag", "Torsdag", "Torsdag" },
    { 32, "Fredag", "Fredag", "Fredag" },
    { 33, "Lørdag", "Lördag", "Lørdag" },
    { 34, "Søndag", "Söndag", "Søndag" },
    { 35, "Åbningstider", "Öppettider", "Åpningstider" },
    { 36, "Tidsenhed", "Tidsenhet", "Tidsenhet" },
    { 37, "Kalender start / stop", "Kalender start / stopp", "Kalender start / stopp" },
    { 38, "Højde og brede på celler", "Höjd och bredd på celler", "Høyde og bredde på celler" },
    { 39, "Højde på celler", "Höjd på celler", "Høyde på celler" },
    { 40, "Auto brede", "Automatisk bredd", "Automatisk bredde" },
    { 41, "Start klokken", "Start klockan", "Start klokken" },
    { 42, "Slut klokken", "Slut klockan", "Slutt klokken" },
    { 43, "Bredde", "Bredd", "Bredde" },
    { 44, "Zoom bredde", "Zoombredd", "Zoombredde" },
    { 45, "Flerebruger", "Fleranvändare", "Flerbruker" },
    { 46, "Sti til database", "Sökväg till databas", "Sti til database" },
    { 47, "5 Min.", "5 Min.", "5 Min." },
    { 48, "Navn på ressource", "Resursens namn", "Navn på ressurs" },
    { 49, "Om&døb system ressource", "By&t namn på systemresurs", "Gi nytt &navn til systemressurs" },
    { 50, "&Opret", "S&kapa", "&Opprett" },
    { 54, "10 Min.", "10 Min.", "10 Min." },
    { 55, "15 Min.", "15 Min.", "15 Min." },
    { 56, "30 Min.", "30 Min.", "30 Min." },
    { 60, "Mirvo", "Mirvo", "Mirvo" },
    { 61, "Slet", "Radera", "Slett" },
    { 62, "Venter", "Väntar", "Venter" },
    { 63, "Databasen bruges af en anden arbejdsstation. Mirvo venter, til den bliver ledig.",
        "Databasen används av en annan arbetsstation. Mirvo väntar tills den blir ledig.",
        "Databasen brukes av en annen arbeidsstasjon. Mirvo venter til den blir ledig." },
    { 64, "&Annuller", "&Avbryt", "&Avbryt" },
    { 65, "Opdater automatisk", "Uppdatera automatiskt", "Oppdater automatisk" },
    { 66, "Aftalen er ændret på en anden arbejdsstation, efter du åbnede den.",
        "Bokningen har ändrats på en annan arbetsstation sedan du öppnade den.",
        "Avtalen er endret på en annen arbeidsstasjon etter at du åpnet den." },
    { 67, "Aftalen er slettet på en anden arbejdsstation, efter du åbnede den.",
        "Bokningen har raderats på en annan arbetsstation sedan du öppnade den.",
        "Avtalen er slettet på en annen arbeidsstasjon etter at du åpnet den." },
    { 68, "&Gem mine ændringer", "&Spara mina ändringar", "&Lagre mine endringer" },
    { 69, "&Brug den anden version", "&Använd den andra versionen", "&Bruk den andre versjonen" },
    { 70, "Gem som &ny aftale", "Spara som &ny bokning", "Lagre som &ny avtale" },
    { 71, "&Kassér mine ændringer", "&Kasta mina ändringar", "&Forkast mine endringer" },
    { 72, "Aftalen er ændret på en anden arbejdsstation, efter den blev vist. Skal den slettes alligevel?",
        "Bokningen har ändrats på en annan arbetsstation sedan den visades. Ska den raderas ändå?",
        "Avtalen er endret på en annen arbeidsstasjon etter at den ble vist. Skal den slettes likevel?" },
    { 73, "&Slet alligevel", "&Radera ändå", "&Slett likevel" },
    { 74, "&Behold den", "&Behåll den", "&Behold den" },
    { 75, "Ressourcen er slettet på en anden arbejdsstation. Intet er slettet.",
        "Resursen har raderats på en annan arbetsstation. Inget har raderats.",
        "Ressursen er slettet på en annen arbeidsstasjon. Ingenting er slettet." },
    { 76, "Ekstra", "Extra", "Ekstra" },
    { 77, "Flyt og ændr aftaler med musen, fortryd med Ctrl+Z",
        "Flytta och ändra bokningar med musen, ångra med Ctrl+Z",
        "Flytt og endre avtaler med musen, angre med Ctrl+Z" },
    { 78, "Vis klokken nu og en knap til i dag", "Visa klockan nu och en knapp till i dag",
        "Vis klokken nå og en knapp til i dag" },
    { 79, "Søgning i aftalelisten", "Sökning i bokningslistan", "Søk i avtalelisten" },
    { 80, "Gå til i dag", "Gå till i dag", "Gå til i dag" },
    { 85, "Sø&g:", "Sö&k:", "Sø&k:" },
    { 86, "&Fra:", "&Från:", "&Fra:" },
    { 87, "&Til:", "&Till:", "&Til:" },
    { 88, "%1 aftaler", "%1 bokningar", "%1 avtaler" },
    { 89, "De første %1 aftaler, flere når du ruller ned", "De första %1 bokningarna, fler när du rullar nedåt",
        "De første %1 avtalene, flere når du ruller ned" },
    { 95, "Aftalen er ændret på en anden arbejdsstation, efter du ændrede den her. Skal den alligevel skrives over?",
        "Bokningen har ändrats på en annan arbetsstation efter att du ändrade den här. Ska den ändå skrivas över?",
        "Avtalen er endret på en annen arbeidsstasjon etter at du endret den her. Skal den likevel skrives over?" },
    { 96, "Aftalen er slettet på en anden arbejdsstation, efter du ændrede den her. Skal den oprettes igen?",
        "Bokningen har raderats på en annan arbetsstation efter att du ändrade den här. Ska den skapas igen?",
        "Avtalen er slettet på en annen arbeidsstasjon etter at du endret den her. Skal den opprettes igjen?" },
    { 97, "&Skriv over", "&Skriv över", "&Skriv over" },
    { 98, "&Opret den igen", "&Skapa den igen", "&Opprett den igjen" },
    { 99, "&Lad den være slettet", "&Låt den vara raderad", "&La den være slettet" },
    { 120, "Der er ingen standardprinter. Vælg en i computerens printerindstillinger.",
        "Det finns ingen standardskrivare. Välj en i datorns skrivarinställningar.",
        "Det finnes ingen standardskriver. Velg en i datamaskinens skriverinnstillinger." },
    { 121, "Prøv &igen", "Försök &igen", "Prøv &igjen" },
    { 122, "&Luk uden at gemme", "S&täng utan att spara", "&Lukk uten å lagre" },
    { 123, "Databasemappen %1 findes ikke.", "Databasmappen %1 finns inte.", "Databasemappen %1 finnes ikke." },
    { 124, "Databasemappen %1 indeholder ingen DbPlanner.Mdb.", "Databasmappen %1 innehåller ingen DbPlanner.Mdb.",
        "Databasemappen %1 inneholder ingen DbPlanner.Mdb." },
    { 125, "Den delte mappe er måske ikke tilsluttet endnu. Mirvo kan fortsætte med databasen i programmets mappe, %1, som de andre arbejdsstationer ikke ser.",
        "Den delade mappen är kanske inte ansluten än. Mirvo kan fortsätta med databasen i programmets mapp, %1, som de andra arbetsstationerna inte ser.",
        "Den delte mappen er kanskje ikke koblet til ennå. Mirvo kan fortsette med databasen i programmets mappe, %1, som de andre arbeidsstasjonene ikke ser." },
    { 126, "&Fortsæt med den lokale database", "&Fortsätt med den lokala databasen", "&Fortsett med den lokale databasen" },
    { 140, "Historik", "Historik", "Historikk" },
    { 141, "Historik over alle ændringer, og gendan aftaler", "Historik över alla ändringar, och återställ bokningar",
        "Historikk over alle endringer, og gjenopprett avtaler" },
    { 142, "Tid", "Tid", "Tid" },
    { 143, "Arbejdsstation", "Arbetsstation", "Arbeidsstasjon" },
    { 144, "Bruger", "Användare", "Bruker" },
    { 145, "Ændring", "Ändring", "Endring" },
    { 146, "Før", "Före", "Før" },
    { 147, "Efter", "Efter", "Etter" },
    { 148, "Oprettet", "Skapad", "Opprettet" },
    { 149, "Ændret", "Ändrad", "Endret" },
    { 150, "Flyttet", "Flyttad", "Flyttet" },
    { 151, "Længde ændret", "Längd ändrad", "Lengde endret" },
    { 152, "Slettet", "Raderad", "Slettet" },
    { 153, "Gendannet", "Återställd", "Gjenopprettet" },
    { 154, "Fortrudt", "Ångrad", "Angret" },
    { 155, "Gentaget", "Gjord igen", "Gjort på nytt" },
    { 156, "Omdøbt", "Nytt namn", "Nytt navn" },
    { 157, "Omnummereret", "Omnumrerad", "Omnummerert" },
    { 158, "ukendt", "okänd", "ukjent" },
    { 159, "Gen&dan", "&Återställ", "&Gjenopprett" },
    { 160, "&Ressource:", "&Resurs:", "&Ressurs:" },
    { 161, "(alle)", "(alla)", "(alle)" },
    { 162, "Aftalen er ændret, efter denne ændring blev gjort. Skal den alligevel sættes tilbage, som den var?",
        "Bokningen har ändrats efter denna ändring. Ska den ändå återställas som den var?",
        "Avtalen er endret etter denne endringen. Skal den likevel settes tilbake slik den var?" },
    { 163, "Aftalen er slettet, efter denne ændring blev gjort. Skal den oprettes igen, som den var?",
        "Bokningen har raderats efter denna ändring. Ska den skapas igen som den var?",
        "Avtalen er slettet etter denne endringen. Skal den opprettes igjen slik den var?" },
    { 164, "&Sæt tilbage", "&Återställ", "&Sett tilbake" },
    { 165, "Ressourcen er allerede gendannet.", "Resursen är redan återställd.", "Ressursen er allerede gjenopprettet." },
    { 166, "Søger ...", "Söker ...", "Søker ..." },
    { 167, "%1 ændringer", "%1 ändringar", "%1 endringer" },
    { 168, "De seneste %1 ændringer, flere når du ruller ned", "De senaste %1 ändringarna, fler när du rullar nedåt",
        "De siste %1 endringene, flere når du ruller ned" },
    { 169, "Ressource", "Resurs", "Ressurs" },
};
// clang-format on

} // namespace

// Returns the first entry matching both language and number from the list built by defaultTexts,
// so the first call here also builds that list; as numbers are unique per language, the first
// match is the only one.
QString builtInLanguageText(std::optional<int> language, int number)
{
    // Only 3 and 4 have columns of their own besides 1; an empty optional compares unequal to
    // both, so it falls back to Danish (1), as does any other number. Example: language 4 gives 4,
    // language 2 or none gives 1.
    const int wanted = language == 3 || language == 4 ? *language : 1;
    // A linear scan over the entries of all languages; with the list grouped by language, a
    // Norwegian lookup passes every Danish and Swedish entry before it can match.
    for (const DefaultText &text : defaultTexts()) {
        if (text.language == wanted && text.number == number)
            return text.text;
    }
    // Reached for a number the table lacks, such as 51 or 100, in any language; the caller gets an
    // empty QString.
    return QString();
}

// Builds the list on the first call and returns a reference to the same static vector from then
// on. C++ runs the initialisation once even when the first calls come from several threads, and
// the vector lives until the program ends, so a caller may keep the reference.
const std::vector<DefaultText> &defaultTexts()
{
    static const std::vector<DefaultText> texts = [] {
        std::vector<DefaultText> all;
        // Languages form the outer loop, so the list holds all Danish entries first, then all
        // Swedish, then all Norwegian, each group in table order: three entries per row in all.
        for (const int language : { 1, 3, 4 }) {
            for (const Row &row : rows) {
                // Picks the column for the language; 1 and 3 are matched explicitly, and the loop
                // only gives 4 otherwise, which takes the Norwegian column.
                const char *text = language == 1 ? row.danish : language == 3 ? row.swedish : row.norwegian;
                // QString::fromUtf8 reads the literal's bytes as UTF-8, so letters such as ø or ä
                // come out right only while the literals are stored as UTF-8.
                all.push_back({ language, row.number, QString::fromUtf8(text) });
            }
        }
        return all;
    }();
    return texts;
}
