<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Menus</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>F&amp;unction</source>
        <translation>F&amp;unktion</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Erfassen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>&amp;Register</source>
        <translation>&amp;Register</translation>
    </message>
    <message>
        <source>Dog Details...</source>
        <translation>Hundedetails...</translation>
    </message>
    <message>
        <source>Dog List...</source>
        <translation>Hundeliste...</translation>
    </message>
    <message>
        <source>Back Up Now</source>
        <translation>Jetzt sichern</translation>
    </message>
    <message>
        <source>Restore Backup...</source>
        <translation>Sicherung wiederherstellen...</translation>
    </message>
    <message>
        <source>Recover Deleted Dog...</source>
        <translation>Gelöschten Hund zurückholen...</translation>
    </message>
    <message>
        <source>Import from CSV...</source>
        <translation>Aus CSV importieren...</translation>
    </message>
    <message>
        <source>Export to CSV...</source>
        <translation>Als CSV exportieren...</translation>
    </message>
    <message>
        <source>Print Dog Sheet...</source>
        <translation>Hundeblatt drucken...</translation>
    </message>
    <message>
        <source>Re&amp;ports</source>
        <translation>&amp;Berichte</translation>
    </message>
    <message>
        <source>Sale Document...</source>
        <translation>Kaufvertrag...</translation>
    </message>
    <message>
        <source>Purchases and Sales Register...</source>
        <translation>Ein- und Verkaufsbuch...</translation>
    </message>
    <message>
        <source>Stock and Profit...</source>
        <translation>Bestand und Gewinn...</translation>
    </message>
    <message>
        <source>Vaccinations Due...</source>
        <translation>Fällige Impfungen...</translation>
    </message>
    <message>
        <source>Shop Details...</source>
        <translation>Angaben zum Geschäft...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Correct Sale...</source>
        <translation>Verkauf berichtigen...</translation>
    </message>
    <message>
        <source>Take Back...</source>
        <translation>Zurücknehmen...</translation>
    </message>
    <message>
        <source>Print Cage Card...</source>
        <translation>Käfigkarte drucken...</translation>
    </message>
</context>
<context>
    <name>ShownDog</name>
    <message>
        <source>File_Number-&gt;[</source>
        <translation>Nummer-&gt;[</translation>
    </message>
    <message>
        <source>-------DOG_NAME-------------</source>
        <translation>-------HUNDENAME------------</translation>
    </message>
    <message>
        <source>PHYSICAL:=&gt;</source>
        <translation>GRÖSSE:=&gt;</translation>
    </message>
    <message>
        <source>DOG_AGE:=&gt;</source>
        <translation>ALTER:=&gt;</translation>
    </message>
    <message>
        <source>DOG_CLASS:</source>
        <translation>RASSE:</translation>
    </message>
    <message>
        <source>Country=&gt;</source>
        <translation>Land=&gt;</translation>
    </message>
    <message>
        <source>Height=&gt;</source>
        <translation>Höhe=&gt;</translation>
    </message>
    <message>
        <source>Weight=&gt;</source>
        <translation>Gewicht=&gt;</translation>
    </message>
    <message>
        <source>BUY_COST=&gt;$</source>
        <translation>EINKAUF=&gt;€</translation>
    </message>
    <message>
        <source>-----------Kind_OF-------------</source>
        <translation>-----------ART-----------------</translation>
    </message>
    <message>
        <source>---------Login_date------------</source>
        <translation>---------Eingangsdatum---------</translation>
    </message>
    <message>
        <source>---------Login_Time------------</source>
        <translation>---------Eingangszeit----------</translation>
    </message>
    <message>
        <source>NOT SALE!</source>
        <translation>NICHT VERKAUFT!</translation>
    </message>
    <message>
        <source>Have Sell:$</source>
        <translation>Verkauft:€</translation>
    </message>
</context>
<context>
    <name>app::BrowsePanel</name>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>DOG_Status</source>
        <translation>Hundedaten</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Sea_Keyword:</source>
        <translation>Suchbegriff:</translation>
    </message>
    <message>
        <source>ALL</source>
        <translation>ALLE</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Sell_mode</source>
        <translation>Verkauf</translation>
    </message>
    <message>
        <source>Price:</source>
        <translation>Preis:</translation>
    </message>
    <message>
        <source>Sell</source>
        <translation>Verkaufen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Ok(Cancel)</source>
        <translation>OK (Abbruch)</translation>
    </message>
    <message>
        <source>Please Input Search word or choice All?</source>
        <translation>Bitte Suchbegriff eingeben oder Alle wählen</translation>
    </message>
</context>
<context>
    <name>app::EntryPanel</name>
    <message>
        <source>Add</source>
        <translation>Erfassen</translation>
    </message>
    <message>
        <source>DOGNAME:</source>
        <translation>NAME:</translation>
    </message>
    <message>
        <source>DOGAGE:</source>
        <translation>ALTER:</translation>
    </message>
    <message>
        <source>PHYSICAL</source>
        <translation>GRÖSSE</translation>
    </message>
    <message>
        <source>KIND OF:</source>
        <translation>ART:</translation>
    </message>
    <message>
        <source>COUNTRY:</source>
        <translation>LAND:</translation>
    </message>
    <message>
        <source>HEIGHT:</source>
        <translation>HÖHE:</translation>
    </message>
    <message>
        <source>WEIGHT:</source>
        <translation>GEWICHT:</translation>
    </message>
    <message>
        <source>CLASS</source>
        <translation>RASSE</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Zeit:</translation>
    </message>
    <message>
        <source>BuyCost</source>
        <translation>Einkauf</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>ReS</source>
        <translation>Erneut</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>DESCRPTION:</source>
        <translation>BESCHREIBUNG:</translation>
    </message>
    <message>
        <source>PIC:</source>
        <translation>BILD:</translation>
    </message>
    <message>
        <source>CHOICE</source>
        <translation>WÄHLEN</translation>
    </message>
    <message>
        <source>Checked</source>
        <translation>Geprüft</translation>
    </message>
</context>
<context>
    <name>browse</name>
    <message>
        <source>Show All</source>
        <translation>Alle anzeigen</translation>
    </message>
    <message>
        <source>Choice Show All Data!!</source>
        <translation>Alle Hunde werden angezeigt!</translation>
    </message>
    <message>
        <source>Not Find Any Data!!,Check keyword</source>
        <translation>Nichts gefunden! Bitte Suchbegriff prüfen</translation>
    </message>
    <message>
        <source>NO data!!</source>
        <translation>KEINE Daten!</translation>
    </message>
    <message>
        <source>YOU choice:</source>
        <translation>Ihre Wahl:</translation>
    </message>
    <message>
        <source>Load picture promblem!!</source>
        <translation>Bild konnte nicht geladen werden!</translation>
    </message>
</context>
<context>
    <name>charts</name>
    <message>
        <source>The chart cannot be shown: %1</source>
        <translation>Das Diagramm kann nicht angezeigt werden: %1</translation>
    </message>
</context>
<context>
    <name>core</name>
    <message>
        <source>Data changed, please search again!!</source>
        <translation>Daten geändert, bitte erneut suchen!</translation>
    </message>
    <message>
        <source>Please choose a dog first!!</source>
        <translation>Bitte zuerst einen Hund wählen!</translation>
    </message>
</context>
<context>
    <name>datafolder</name>
    <message>
        <source>The data folder %1 does not exist, and the template to lay it out from was not found in %2</source>
        <translation>Der Datenordner %1 existiert nicht, und die Vorlage, aus der er angelegt wird, wurde in %2 nicht gefunden</translation>
    </message>
    <message>
        <source>Cannot make the data folder %1: the folder %2 cannot be made</source>
        <translation>Der Datenordner %1 kann nicht angelegt werden: der Ordner %2 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot make the data folder %1: the folder %2 may not be written</source>
        <translation>Der Datenordner %1 kann nicht angelegt werden: in den Ordner %2 darf nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Cannot make the data folder %1</source>
        <translation>Der Datenordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>No data folder was named, and this account has no per-user data folder (is HOME set?)</source>
        <translation>Es wurde kein Datenordner genannt, und dieses Konto hat keinen eigenen Datenordner (ist HOME gesetzt?)</translation>
    </message>
    <message>
        <source>The data folder %1 is not a folder</source>
        <translation>Der Datenordner %1 ist kein Ordner</translation>
    </message>
    <message>
        <source>The data folder %1 may not be written by this account</source>
        <translation>In den Datenordner %1 darf dieses Konto nicht schreiben</translation>
    </message>
    <message>
        <source>The register %1 may not be written by this account</source>
        <translation>Das Register %1 darf von diesem Konto nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Cannot read %1 %2: %3</source>
        <translation>%1 %2 kann nicht gelesen werden: %3</translation>
    </message>
    <message>
        <source>%1 %2 is empty</source>
        <translation>%1 %2 ist leer</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the default picture</source>
        <translation>das Standardbild</translation>
    </message>
    <message>
        <source>Cannot write the default picture %1</source>
        <translation>Das Standardbild %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the empty register</source>
        <translation>das leere Register</translation>
    </message>
    <message>
        <source>the help document</source>
        <translation>die Hilfe</translation>
    </message>
    <message>
        <source>The folder %1 does not exist</source>
        <translation>Der Ordner %1 existiert nicht</translation>
    </message>
    <message>
        <source>Cannot make the picture folder in %1</source>
        <translation>Der Bilderordner kann in %1 nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>details</name>
    <message>
        <source>%1 &quot;%2&quot; cannot be read as a date: type it as %3, or leave it empty.</source>
        <translation>%1 „%2“ ist kein lesbares Datum: bitte als %3 eingeben oder leer lassen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Pick a date</source>
        <translation>Datum wählen</translation>
    </message>
    <message>
        <source>Health Entry</source>
        <translation>Gesundheitseintrag</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>Kind:</source>
        <translation>Art:</translation>
    </message>
    <message>
        <source>Product:</source>
        <translation>Präparat:</translation>
    </message>
    <message>
        <source>Given by:</source>
        <translation>Gegeben von:</translation>
    </message>
    <message>
        <source>Next due:</source>
        <translation>Nächste Fälligkeit:</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Notiz:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Dog Details</source>
        <translation>Hundedetails</translation>
    </message>
    <message>
        <source>File_num:%1 %2</source>
        <translation>Nr. %1 %2</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identität</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>Herkunft</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Gesundheit</translation>
    </message>
    <message>
        <source>Sale</source>
        <translation>Verkauf</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Not given</source>
        <translation>Nicht angegeben</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Rüde</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Hündin</translation>
    </message>
    <message>
        <source>9 to 15 digits</source>
        <translation>9 bis 15 Ziffern</translation>
    </message>
    <message>
        <source>Sex:</source>
        <translation>Geschlecht:</translation>
    </message>
    <message>
        <source>Date of birth:</source>
        <translation>Geburtsdatum:</translation>
    </message>
    <message>
        <source>Colour and markings:</source>
        <translation>Farbe und Abzeichen:</translation>
    </message>
    <message>
        <source>Microchip:</source>
        <translation>Mikrochip:</translation>
    </message>
    <message>
        <source>Registration number:</source>
        <translation>Zuchtbuchnummer:</translation>
    </message>
    <message>
        <source>Supplier:</source>
        <translation>Lieferant:</translation>
    </message>
    <message>
        <source>Supplier address:</source>
        <translation>Anschrift des Lieferanten:</translation>
    </message>
    <message>
        <source>Supplier phone:</source>
        <translation>Telefon des Lieferanten:</translation>
    </message>
    <message>
        <source>Supplier licence number:</source>
        <translation>Erlaubnisnummer des Lieferanten:</translation>
    </message>
    <message>
        <source>Acquired on:</source>
        <translation>Erworben am:</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>Präparat</translation>
    </message>
    <message>
        <source>Given by</source>
        <translation>Gegeben von</translation>
    </message>
    <message>
        <source>Next due</source>
        <translation>Fällig am</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Add Entry...</source>
        <translation>Eintrag hinzufügen...</translation>
    </message>
    <message>
        <source>Edit Entry...</source>
        <translation>Eintrag bearbeiten...</translation>
    </message>
    <message>
        <source>Remove Entry</source>
        <translation>Eintrag entfernen</translation>
    </message>
    <message>
        <source>Sold on:</source>
        <translation>Verkauft am:</translation>
    </message>
    <message>
        <source>Price:</source>
        <translation>Preis:</translation>
    </message>
    <message>
        <source>Buyer:</source>
        <translation>Käufer:</translation>
    </message>
    <message>
        <source>Buyer address:</source>
        <translation>Anschrift des Käufers:</translation>
    </message>
    <message>
        <source>Buyer phone:</source>
        <translation>Telefon des Käufers:</translation>
    </message>
    <message>
        <source>Buyer email:</source>
        <translation>E-Mail des Käufers:</translation>
    </message>
    <message>
        <source>Microchip %1 is not a microchip number: it has 9 to 15 digits.</source>
        <translation>%1 ist keine Mikrochipnummer: sie hat 9 bis 15 Ziffern.</translation>
    </message>
    <message>
        <source>Microchip %1 is already given to File_num:%2 %3</source>
        <translation>Mikrochip %1 ist bereits vergeben an Nr. %2 %3</translation>
    </message>
    <message>
        <source>The changes to File_num:%1 %2 are not saved. Discard them?</source>
        <translation>Die Änderungen an Nr. %1 %2 sind nicht gespeichert. Verwerfen?</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Wann</translation>
    </message>
    <message>
        <source>What</source>
        <translation>Was</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Einzelheiten</translation>
    </message>
    <message>
        <source>Nothing is missing for the sale document.</source>
        <translation>Für den Kaufvertrag fehlt nichts.</translation>
    </message>
    <message>
        <source>Missing for the sale document:</source>
        <translation>Für den Kaufvertrag fehlt:</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <source>Asking price:</source>
        <translation>Preisvorstellung:</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>Hinzufügen...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>%1 (picture)</source>
        <translation>%1 (Bild)</translation>
    </message>
    <message>
        <source>File_num:%1 %2 already shows a photograph named %3.</source>
        <translation>Nr. %1 %2 zeigt schon ein Foto namens %3.</translation>
    </message>
    <message>
        <source>Asking price &quot;%1&quot; is not an amount: type it as 1500 or 1,500.00, or leave it empty.</source>
        <translation>Die Preisvorstellung &quot;%1&quot; ist kein Betrag: geben Sie sie als 1500 oder 1.500,00 ein, oder lassen Sie sie leer.</translation>
    </message>
</context>
<context>
    <name>doglist</name>
    <message>
        <source>Sold</source>
        <translation>Verkauft</translation>
    </message>
    <message>
        <source>In stock</source>
        <translation>Im Bestand</translation>
    </message>
    <message>
        <source>Dog List</source>
        <translation>Hundeliste</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Search:</source>
        <translation>Suche:</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Anzeigen:</translation>
    </message>
    <message>
        <source>Dog Details...</source>
        <translation>Hundedetails...</translation>
    </message>
    <message>
        <source>%1 dogs</source>
        <translation>%1 Hunde</translation>
    </message>
    <message>
        <source>stock value %1</source>
        <translation>Bestandswert %1</translation>
    </message>
    <message>
        <source> (%1 costs not read as amounts)</source>
        <translation> (%1 Kosten nicht als Betrag lesbar)</translation>
    </message>
    <message>
        <source>File No.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Breed</source>
        <translation>Rasse</translation>
    </message>
    <message>
        <source>Sex</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>Born</source>
        <translation>Geboren</translation>
    </message>
    <message>
        <source>Microchip</source>
        <translation>Mikrochip</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>Einkauf</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>Entered</source>
        <translation>Erfasst</translation>
    </message>
    <message>
        <source>Sold on</source>
        <translation>Verkauft am</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Lieferant</translation>
    </message>
    <message>
        <source>Buyer</source>
        <translation>Käufer</translation>
    </message>
    <message>
        <source>Print Dog Sheet...</source>
        <translation>Hundeblatt drucken...</translation>
    </message>
    <message>
        <source>Sale Document...</source>
        <translation>Kaufvertrag...</translation>
    </message>
    <message>
        <source>Asking price</source>
        <translation>Preisvorstellung</translation>
    </message>
    <message>
        <source>Print Cage Card...</source>
        <translation>Käfigkarte drucken...</translation>
    </message>
    <message>
        <source>at asking price %1</source>
        <translation>zu Preisvorstellungen %1</translation>
    </message>
    <message>
        <source> (%1 without an asking price)</source>
        <translation> (%1 ohne Preisvorstellung)</translation>
    </message>
    <message>
        <source> (%1 asking prices not read as amounts)</source>
        <translation> (%1 Preisvorstellungen nicht als Betrag gelesen)</translation>
    </message>
</context>
<context>
    <name>entry</name>
    <message>
        <source>The picture %1 could not be copied into the picture folder %2: %3</source>
        <translation>Das Bild %1 konnte nicht in den Bilderordner %2 kopiert werden: %3</translation>
    </message>
    <message>
        <source>%1 there is a symbolic link, not a file</source>
        <translation>%1 ist dort eine symbolische Verknüpfung, keine Datei</translation>
    </message>
    <message>
        <source>the picture folder was not found</source>
        <translation>der Bilderordner wurde nicht gefunden</translation>
    </message>
    <message>
        <source>the picture file was not found</source>
        <translation>die Bilddatei wurde nicht gefunden</translation>
    </message>
    <message>
        <source>%1 there is not a file</source>
        <translation>%1 ist dort keine Datei</translation>
    </message>
    <message>
        <source>%1 there is read-only</source>
        <translation>%1 ist dort schreibgeschützt</translation>
    </message>
    <message>
        <source>A different picture named %1 is already in the picture folder. Replace it?</source>
        <translation>Im Bilderordner liegt bereits ein anderes Bild namens %1. Ersetzen?</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be a picture&apos;s name</source>
        <translation>„%1“ kann nicht der Name eines Bildes sein</translation>
    </message>
    <message>
        <source>Please input Data Or Check Error</source>
        <translation>Bitte Daten eingeben oder Eingaben prüfen</translation>
    </message>
    <message>
        <source>File_num:</source>
        <translation>Nr. </translation>
    </message>
    <message>
        <source>:Have Save!</source>
        <translation> gespeichert!</translation>
    </message>
    <message>
        <source>:Not found, nothing saved!</source>
        <translation> nicht gefunden, nichts gespeichert!</translation>
    </message>
</context>
<context>
    <name>importer</name>
    <message>
        <source>CSV files|*.csv;*.txt|All files|*</source>
        <translation>CSV-Dateien|*.csv;*.txt|Alle Dateien|*</translation>
    </message>
    <message>
        <source>The file %1 could not be read: %2</source>
        <translation>Die Datei %1 konnte nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>importer::ImportDialog</name>
    <message>
        <source>Import Dogs</source>
        <translation>Hunde importieren</translation>
    </message>
    <message>
        <source>Column in file</source>
        <translation>Spalte der Datei</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Reading the file...</source>
        <translation>Die Datei wird gelesen...</translation>
    </message>
    <message>
        <source>(not imported)</source>
        <translation>(nicht importiert)</translation>
    </message>
    <message>
        <source>Importing the dogs...</source>
        <translation>Die Hunde werden importiert...</translation>
    </message>
    <message>
        <source>Imported %1 dogs</source>
        <translation>%1 Hunde importiert</translation>
    </message>
    <message>
        <source>Nothing was imported.</source>
        <translation>Es wurde nichts importiert.</translation>
    </message>
    <message>
        <source>Filled in</source>
        <translation>Ergänzt</translation>
    </message>
    <message>
        <source>Filled in: empty in the file</source>
        <translation>Ergänzt: in der Datei leer</translation>
    </message>
    <message>
        <source>Fill in what the file leaves empty</source>
        <translation>Ergänzen, was die Datei leer lässt</translation>
    </message>
    <message>
        <source>(leave empty)</source>
        <translation>(leer lassen)</translation>
    </message>
    <message>
        <source>Fill empty %1 with:</source>
        <translation>Leeres Feld %1 füllen mit:</translation>
    </message>
    <message>
        <source>Already in the register as File_num:%1</source>
        <translation>Bereits im Register als Nr. %1</translation>
    </message>
</context>
<context>
    <name>program</name>
    <message>
        <source>Error %1:
%2

Ziduvo cannot start without its data folder.</source>
        <translation>Fehler %1:
%2

Ohne seinen Datenordner kann Ziduvo nicht starten.</translation>
    </message>
    <message>
        <source>Error %1:
%2

The register was not changed. Ziduvo ends.</source>
        <translation>Fehler %1:
%2

Das Register wurde nicht verändert. Ziduvo wird beendet.</translation>
    </message>
    <message>
        <source>The register %1 is of schema version %2, and this Ziduvo needs schema version %3: it brings the register up to date before it starts. Take the server&apos;s own backup of the register first (pg_dump).

Bring the register up to date now? No leaves the register as it is, and Ziduvo ends.</source>
        <translation>Das Register %1 hat die Schemaversion %2, und dieses Ziduvo braucht die Schemaversion %3: es bringt das Register vor dem Start auf den neuesten Stand. Erstellen Sie zuerst mit den Werkzeugen des Servers eine Sicherung des Registers (pg_dump).

Das Register jetzt auf den neuesten Stand bringen? Nein lässt das Register, wie es ist, und Ziduvo wird beendet.</translation>
    </message>
    <message>
        <source>its register holds no %1</source>
        <translation>sein Register enthält kein Objekt %1</translation>
    </message>
    <message>
        <source>Restore the server&apos;s own backup of it (pg_restore).</source>
        <translation>Spielen Sie die Sicherung mit den Werkzeugen des Servers zurück (pg_restore).</translation>
    </message>
    <message>
        <source>Restore a good backup with Register, Restore Backup...%1</source>
        <translation>Stellen Sie eine gute Sicherung mit Register, Sicherung wiederherstellen... wieder her%1</translation>
    </message>
    <message>
        <source> (there is no good backup in the data folder).</source>
        <translation> (im Datenordner gibt es keine gute Sicherung).</translation>
    </message>
    <message>
        <source>: the newest good backup is %1.</source>
        <translation>: die neueste gute Sicherung ist %1.</translation>
    </message>
    <message>
        <source>The register %1 is damaged: %2. Ziduvo did not change it. %3</source>
        <translation>Das Register %1 ist beschädigt: %2. Ziduvo hat es nicht verändert. %3</translation>
    </message>
    <message>
        <source>Error %1:
%2</source>
        <translation>Fehler %1:
%2</translation>
    </message>
    <message>
        <source>The register&apos;s shape was not read ahead</source>
        <translation>Die Form des Registers wurde nicht im Voraus gelesen</translation>
    </message>
</context>
<context>
    <name>records</name>
    <message>
        <source>File_num:%1 %2 &apos;%3&apos;</source>
        <translation>Nr. %1 %2 &apos;%3&apos;</translation>
    </message>
    <message>
        <source>File_num:%1 date &apos;%2&apos;</source>
        <translation>Nr. %1 Datum &apos;%2&apos;</translation>
    </message>
    <message>
        <source>cost</source>
        <translation>Einkauf</translation>
    </message>
    <message>
        <source>price</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Rüde</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Hündin</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identität</translation>
    </message>
    <message>
        <source>Sex:</source>
        <translation>Geschlecht:</translation>
    </message>
    <message>
        <source>Date of birth:</source>
        <translation>Geburtsdatum:</translation>
    </message>
    <message>
        <source>Colour and markings:</source>
        <translation>Farbe und Abzeichen:</translation>
    </message>
    <message>
        <source>Microchip:</source>
        <translation>Mikrochip:</translation>
    </message>
    <message>
        <source>Registration number:</source>
        <translation>Zuchtbuchnummer:</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>Herkunft</translation>
    </message>
    <message>
        <source>Supplier:</source>
        <translation>Lieferant:</translation>
    </message>
    <message>
        <source>Supplier address:</source>
        <translation>Anschrift des Lieferanten:</translation>
    </message>
    <message>
        <source>Supplier phone:</source>
        <translation>Telefon des Lieferanten:</translation>
    </message>
    <message>
        <source>Supplier licence number:</source>
        <translation>Erlaubnisnummer des Lieferanten:</translation>
    </message>
    <message>
        <source>Acquired on:</source>
        <translation>Erworben am:</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>Gesundheit</translation>
    </message>
    <message>
        <source>No entries</source>
        <translation>Keine Einträge</translation>
    </message>
    <message>
        <source>Not a picture name: &quot;%1&quot;</source>
        <translation>Kein Bildname: „%1“</translation>
    </message>
    <message>
        <source>The register %1 holds no dog</source>
        <translation>Das Register %1 enthält keinen Hund</translation>
    </message>
    <message>
        <source>File number %1 is no longer in the register %2</source>
        <translation>Die Nummer %1 ist nicht mehr im Register %2</translation>
    </message>
    <message>
        <source>File number %1 is no longer in the register %2; nothing was written</source>
        <translation>Die Nummer %1 ist nicht mehr im Register %2; es wurde nichts geschrieben</translation>
    </message>
    <message>
        <source>File number %1 was changed in the register %2 since it was read; nothing was written</source>
        <translation>Die Nummer %1 wurde im Register %2 geändert, seit sie gelesen wurde; es wurde nichts geschrieben</translation>
    </message>
    <message>
        <source>Cannot read the picture %1</source>
        <translation>Das Bild %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Cannot store the picture %1: %2</source>
        <translation>Das Bild %1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>The register %1 was made by a newer Ziduvo: it is of schema version %2, and this Ziduvo knows schema version %3 at most. Use the newer Ziduvo; the register was not changed.</source>
        <translation>Das Register %1 wurde von einem neueren Ziduvo angelegt: es hat die Schemaversion %2, und dieses Ziduvo kennt höchstens die Schemaversion %3. Benutzen Sie das neuere Ziduvo; das Register wurde nicht verändert.</translation>
    </message>
    <message>
        <source>The register %1 is of schema version %2, and this Ziduvo writes schema version %3: start Ziduvo again to bring the register up to date. Nothing was written.</source>
        <translation>Das Register %1 hat die Schemaversion %2, und dieses Ziduvo schreibt die Schemaversion %3: starten Sie Ziduvo neu, um das Register auf den neuesten Stand zu bringen. Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>The register %1 was not found</source>
        <translation>Das Register %1 wurde nicht gefunden</translation>
    </message>
    <message>
        <source>The register %1 cannot be read: no database engine</source>
        <translation>Das Register %1 kann nicht gelesen werden: kein Datenbanktreiber</translation>
    </message>
    <message>
        <source>%1 is no microchip number: it has 9 to 15 digits</source>
        <translation>%1 ist keine Mikrochipnummer: sie hat 9 bis 15 Ziffern</translation>
    </message>
    <message>
        <source>The server of the register %1 did not add the extension pg_trgm, which the dog list&apos;s search needs: the register&apos;s role may not add extensions. Ask the server&apos;s administrator to run &quot;CREATE EXTENSION pg_trgm&quot; as a superuser in the register&apos;s database, then try again. The register was not changed.
%2</source>
        <translation>Der Server des Registers %1 hat die Erweiterung pg_trgm nicht hinzugefügt, die die Suche der Hundeliste braucht: die Rolle des Registers darf keine Erweiterungen hinzufügen. Bitten Sie den Administrator des Servers, &quot;CREATE EXTENSION pg_trgm&quot; als Superuser in der Datenbank des Registers auszuführen, und versuchen Sie es dann erneut. Das Register wurde nicht verändert.
%2</translation>
    </message>
    <message>
        <source>%1 on the server %2:%3</source>
        <translation>%1 auf dem Server %2:%3</translation>
    </message>
    <message>
        <source>a control or format character</source>
        <translation>ein Steuer- oder Formatzeichen</translation>
    </message>
    <message>
        <source>&apos;%1&apos;, which no host name, address or socket folder holds</source>
        <translation>&apos;%1&apos;, das kein Hostname, keine Adresse und kein Socket-Ordner enthält</translation>
    </message>
    <message>
        <source>no port number</source>
        <translation>keine Portnummer</translation>
    </message>
    <message>
        <source>none of disable, allow, prefer, require, verify-ca, verify-full</source>
        <translation>keiner der Werte disable, allow, prefer, require, verify-ca, verify-full</translation>
    </message>
    <message>
        <source>The register settings %1 cannot be read</source>
        <translation>Die Registereinstellungen %1 können nicht gelesen werden</translation>
    </message>
    <message>
        <source>The register settings %1 are not readable settings</source>
        <translation>Die Registereinstellungen %1 sind keine lesbaren Einstellungen</translation>
    </message>
    <message>
        <source>The register settings %1 are not readable settings: line %2 is no key=value</source>
        <translation>Die Registereinstellungen %1 sind keine lesbaren Einstellungen: Zeile %2 ist kein Schlüssel=Wert</translation>
    </message>
    <message>
        <source>The register settings %1 hold a password: keep it in ~/.pgpass instead, and remove it from the file</source>
        <translation>Die Registereinstellungen %1 enthalten ein Passwort: bewahren Sie es stattdessen in ~/.pgpass auf und entfernen Sie es aus der Datei</translation>
    </message>
    <message>
        <source>The register settings %1 are not readable settings: line %2 gives &quot;%3&quot;, which is none of the settings host, port, dbname, user and sslmode under [postgresql]</source>
        <translation>Die Registereinstellungen %1 sind keine lesbaren Einstellungen: Zeile %2 gibt &quot;%3&quot; an, was keine der Einstellungen host, port, dbname, user und sslmode unter [postgresql] ist</translation>
    </message>
    <message>
        <source>The register settings %1 give %2 twice (line %3): keep one</source>
        <translation>Die Registereinstellungen %1 geben %2 zweimal an (Zeile %3): behalten Sie eine Angabe</translation>
    </message>
    <message>
        <source>The register settings %1 give %2 a value with a comment after it (line %3): comments go on lines of their own, starting with # or ;</source>
        <translation>Die Registereinstellungen %1 geben %2 einen Wert mit einem Kommentar dahinter (Zeile %3): Kommentare stehen auf eigenen Zeilen und beginnen mit # oder ;</translation>
    </message>
    <message>
        <source>The register settings %1 give %2 a value it cannot take: %3 holds %4</source>
        <translation>Die Registereinstellungen %1 geben %2 einen Wert, den es nicht annehmen kann: %3 enthält %4</translation>
    </message>
    <message>
        <source>The register settings %1 name no database (dbname in [postgresql])</source>
        <translation>Die Registereinstellungen %1 nennen keine Datenbank (dbname unter [postgresql])</translation>
    </message>
    <message>
        <source>Cannot write the register settings %1: %2 cannot take %3</source>
        <translation>Die Registereinstellungen %1 können nicht geschrieben werden: %2 kann %3 nicht annehmen</translation>
    </message>
    <message>
        <source>Cannot write the register settings %1</source>
        <translation>Die Registereinstellungen %1 können nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Opening failed on the register %1: the PostgreSQL driver of Qt SQL (QPSQL) is not installed</source>
        <translation>Das Öffnen des Registers %1 ist fehlgeschlagen: der PostgreSQL-Treiber von Qt SQL (QPSQL) ist nicht installiert</translation>
    </message>
    <message>
        <source>its register cannot be opened (%1)</source>
        <translation>sein Register kann nicht geöffnet werden (%1)</translation>
    </message>
    <message>
        <source>its register is damaged (%1)</source>
        <translation>sein Register ist beschädigt (%1)</translation>
    </message>
    <message>
        <source>the register cannot be put into the journal mode %1</source>
        <translation>das Register kann nicht in den Journalmodus %1 versetzt werden</translation>
    </message>
    <message>
        <source>The register&apos;s shape cannot be laid out</source>
        <translation>Der Aufbau des Registers kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The register&apos;s shape cannot be laid out: %1</source>
        <translation>Der Aufbau des Registers kann nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>The register&apos;s shape cannot be read: %1</source>
        <translation>Der Aufbau des Registers kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>its table %1 has %2 columns instead of %3</source>
        <translation>seine Tabelle %1 hat %2 Spalten statt %3</translation>
    </message>
    <message>
        <source>the column %1 of %2 is %3 instead of %4</source>
        <translation>die Spalte %1 von %2 ist %3 statt %4</translation>
    </message>
    <message>
        <source>the column %1 of %2 is of the type %3 instead of %4</source>
        <translation>die Spalte %1 von %2 hat den Typ %3 statt %4</translation>
    </message>
    <message>
        <source>the column %1 of %2 is not its primary key</source>
        <translation>die Spalte %1 von %2 ist nicht ihr Primärschlüssel</translation>
    </message>
    <message>
        <source>the column %1 of %2 is part of its primary key</source>
        <translation>die Spalte %1 von %2 ist Teil ihres Primärschlüssels</translation>
    </message>
    <message>
        <source>the column %1 of %2 may be left empty (NULL)</source>
        <translation>die Spalte %1 von %2 darf leer bleiben (NULL)</translation>
    </message>
    <message>
        <source>the column %1 of %2 may not be left empty (NOT NULL)</source>
        <translation>die Spalte %1 von %2 darf nicht leer bleiben (NOT NULL)</translation>
    </message>
    <message>
        <source>the column %1 of %2 has the default %3 instead of %4</source>
        <translation>die Spalte %1 von %2 hat den Vorgabewert %3 statt %4</translation>
    </message>
    <message>
        <source>the column %1 of %2 is generated</source>
        <translation>die Spalte %1 von %2 wird berechnet</translation>
    </message>
    <message>
        <source>the column %1 of %2 is not generated</source>
        <translation>die Spalte %1 von %2 wird nicht berechnet</translation>
    </message>
    <message>
        <source>its table %1 cannot be read (%2)</source>
        <translation>seine Tabelle %1 kann nicht gelesen werden (%2)</translation>
    </message>
    <message>
        <source>its index %1 cannot be read (%2)</source>
        <translation>sein Index %1 kann nicht gelesen werden (%2)</translation>
    </message>
    <message>
        <source>its index %1 is not on %2 (%3)</source>
        <translation>sein Index %1 liegt nicht auf %2 (%3)</translation>
    </message>
    <message>
        <source>its index %1 is not unique, the program&apos;s is</source>
        <translation>sein Index %1 ist nicht eindeutig, der des Programms schon</translation>
    </message>
    <message>
        <source>its index %1 is unique, the program&apos;s is not</source>
        <translation>sein Index %1 ist eindeutig, der des Programms nicht</translation>
    </message>
    <message>
        <source>its %1 is on %2 instead of %3</source>
        <translation>sein %1 liegt auf %2 statt auf %3</translation>
    </message>
    <message>
        <source>its register holds a table %1 that is not the program&apos;s</source>
        <translation>sein Register enthält eine Tabelle %1, die nicht zum Programm gehört</translation>
    </message>
    <message>
        <source>its register holds an index %1 on %2 that is not the program&apos;s</source>
        <translation>sein Register enthält einen Index %1 auf %2, der nicht zum Programm gehört</translation>
    </message>
    <message>
        <source>its register holds a trigger %1 on %2</source>
        <translation>sein Register enthält einen Trigger %1 auf %2</translation>
    </message>
    <message>
        <source>its register holds a %1 %2</source>
        <translation>sein Register enthält ein Objekt %1 %2</translation>
    </message>
    <message>
        <source>its register holds no %1</source>
        <translation>sein Register enthält kein Objekt %1</translation>
    </message>
    <message>
        <source>its register cannot be read (%1)</source>
        <translation>sein Register kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>its register was made by a newer Ziduvo (schema version %1; this one knows up to %2)</source>
        <translation>sein Register wurde von einem neueren Ziduvo angelegt (Schemaversion %1; dieses kennt höchstens %2)</translation>
    </message>
    <message>
        <source>its register holds no table dogdata</source>
        <translation>sein Register enthält keine Tabelle dogdata</translation>
    </message>
    <message>
        <source>The numbers given by the register cannot be read</source>
        <translation>Die vom Register vergebenen Nummern können nicht gelesen werden</translation>
    </message>
    <message>
        <source>The counter of %1 could not be raised to %2</source>
        <translation>Der Zähler von %1 konnte nicht auf %2 erhöht werden</translation>
    </message>
    <message>
        <source>it holds no table dogdata</source>
        <translation>es enthält keine Tabelle dogdata</translation>
    </message>
    <message>
        <source>its table dogdata has %1 columns instead of %2</source>
        <translation>seine Tabelle dogdata hat %1 Spalten statt %2</translation>
    </message>
    <message>
        <source>it holds no table dogpictures</source>
        <translation>es enthält keine Tabelle dogpictures</translation>
    </message>
    <message>
        <source>%1 is not a Ziduvo register: %2</source>
        <translation>%1 ist kein Ziduvo-Register: %2</translation>
    </message>
    <message>
        <source>Could not make the register %1: %2</source>
        <translation>Das Register %1 konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>its %1 is defined with &quot;%2&quot; where the program&apos;s has &quot;%3&quot;</source>
        <translation>sein %1 ist mit &quot;%2&quot; definiert, wo das des Programms &quot;%3&quot; hat</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Gespeichert</translation>
    </message>
    <message>
        <source>Re-saved</source>
        <translation>Erneut gespeichert</translation>
    </message>
    <message>
        <source>Details changed</source>
        <translation>Details geändert</translation>
    </message>
    <message>
        <source>Sold</source>
        <translation>Verkauft</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>Recovered</source>
        <translation>Zurückgeholt</translation>
    </message>
    <message>
        <source>Sale corrected</source>
        <translation>Verkauf berichtigt</translation>
    </message>
    <message>
        <source>Returned</source>
        <translation>Zurückgenommen</translation>
    </message>
    <message>
        <source>No sex given</source>
        <translation>Kein Geschlecht angegeben</translation>
    </message>
    <message>
        <source>No date of birth given</source>
        <translation>Kein Geburtsdatum angegeben</translation>
    </message>
    <message>
        <source>No microchip given</source>
        <translation>Kein Mikrochip angegeben</translation>
    </message>
    <message>
        <source>No buyer&apos;s name given</source>
        <translation>Kein Name des Käufers angegeben</translation>
    </message>
    <message>
        <source>No buyer&apos;s address given</source>
        <translation>Keine Anschrift des Käufers angegeben</translation>
    </message>
    <message>
        <source>Vaccination %1 overdue since %2</source>
        <translation>Impfung %1 seit %2 überfällig</translation>
    </message>
    <message>
        <source>Photograph %1 is also the photograph of File_num:%2 %3</source>
        <translation>Foto %1 ist auch das Foto von Nr. %2 %3</translation>
    </message>
    <message>
        <source>Photograph %1 is the same picture as %2 of File_num:%3 %4</source>
        <translation>Foto %1 ist dasselbe Bild wie %2 von Nr. %3 %4</translation>
    </message>
    <message>
        <source>The dog is not saved yet in the register %1; nothing was written</source>
        <translation>Der Hund ist im Register %1 noch nicht gespeichert; nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>refund</source>
        <translation>Erstattung</translation>
    </message>
    <message>
        <source>Reading the dog&apos;s details</source>
        <translation>Lesen der Hundedetails</translation>
    </message>
    <message>
        <source>Saving the dog&apos;s details</source>
        <translation>Speichern der Hundedetails</translation>
    </message>
    <message>
        <source>Reading the dogs&apos; details</source>
        <translation>Lesen der Hundedetails</translation>
    </message>
    <message>
        <source>Making the dog list&apos;s search index</source>
        <translation>Anlegen des Suchindex der Hundeliste</translation>
    </message>
    <message>
        <source>Reading the dog list</source>
        <translation>Lesen der Hundeliste</translation>
    </message>
    <message>
        <source>Using dogdata</source>
        <translation>Benutzen von dogdata</translation>
    </message>
    <message>
        <source>Reading dogdata</source>
        <translation>Lesen von dogdata</translation>
    </message>
    <message>
        <source>Saving</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Indexing dogdata</source>
        <translation>Indizieren von dogdata</translation>
    </message>
    <message>
        <source>Reading the deleted dogs</source>
        <translation>Lesen der gelöschten Hunde</translation>
    </message>
    <message>
        <source>Deleting</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Recovering</source>
        <translation>Zurückholen</translation>
    </message>
    <message>
        <source>Making the register</source>
        <translation>Anlegen des Registers</translation>
    </message>
    <message>
        <source>%1 failed on the register %2: %3</source>
        <translation>%1 ist auf dem Register %2 fehlgeschlagen: %3</translation>
    </message>
    <message>
        <source>Reading the stock and profit</source>
        <translation>Lesen von Bestand und Gewinn</translation>
    </message>
    <message>
        <source>Reading the dog&apos;s history</source>
        <translation>Lesen des Verlaufs des Hundes</translation>
    </message>
    <message>
        <source>Reading the register</source>
        <translation>Lesen des Registers</translation>
    </message>
    <message>
        <source>Importing the dogs</source>
        <translation>Importieren der Hunde</translation>
    </message>
    <message>
        <source>Storing</source>
        <translation>Ablegen</translation>
    </message>
    <message>
        <source>Setting up</source>
        <translation>Einrichten</translation>
    </message>
    <message>
        <source>Looking at the tables</source>
        <translation>Prüfen der Tabellen</translation>
    </message>
    <message>
        <source>Making the tables</source>
        <translation>Anlegen der Tabellen</translation>
    </message>
    <message>
        <source>Reading deleted_dogs</source>
        <translation>Lesen von deleted_dogs</translation>
    </message>
    <message>
        <source>Counting dogs</source>
        <translation>Zählen der Hunde</translation>
    </message>
    <message>
        <source>Comparing dogs</source>
        <translation>Vergleichen der Hunde</translation>
    </message>
    <message>
        <source>Comparing deleted dogs</source>
        <translation>Vergleichen der gelöschten Hunde</translation>
    </message>
    <message>
        <source>Reading the next file number</source>
        <translation>Lesen der nächsten Nr.</translation>
    </message>
    <message>
        <source>Comparing pictures</source>
        <translation>Vergleichen der Bilder</translation>
    </message>
    <message>
        <source>Copying dogs</source>
        <translation>Kopieren der Hunde</translation>
    </message>
    <message>
        <source>Setting the next file number</source>
        <translation>Setzen der nächsten Nr.</translation>
    </message>
    <message>
        <source>Copying deleted dogs</source>
        <translation>Kopieren der gelöschten Hunde</translation>
    </message>
    <message>
        <source>Reading dog_events</source>
        <translation>Lesen von dog_events</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>Lesen von %1</translation>
    </message>
    <message>
        <source>Copying %1</source>
        <translation>Kopieren von %1</translation>
    </message>
    <message>
        <source>Copying pictures</source>
        <translation>Kopieren der Bilder</translation>
    </message>
    <message>
        <source>Opening</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Reading the schema version</source>
        <translation>Lesen der Schemaversion</translation>
    </message>
    <message>
        <source>Copying the register %1 to %2</source>
        <translation>Kopieren des Registers %1 nach %2</translation>
    </message>
    <message>
        <source>Reading the register %1</source>
        <translation>Lesen des Registers %1</translation>
    </message>
    <message>
        <source>Reading the dogs&apos; pictures</source>
        <translation>Lesen der Bilder der Hunde</translation>
    </message>
    <message>
        <source>Reading the purchases and sales register</source>
        <translation>Lesen des Ein- und Verkaufsbuchs</translation>
    </message>
    <message>
        <source>Reading the vaccinations due</source>
        <translation>Lesen der fälligen Impfungen</translation>
    </message>
    <message>
        <source>Bringing the register up to date</source>
        <translation>Aktualisieren des Registers</translation>
    </message>
    <message>
        <source>Reading the register&apos;s tables</source>
        <translation>Lesen der Tabellen des Registers</translation>
    </message>
    <message>
        <source>Making the dog list&apos;s search index anew</source>
        <translation>Neuanlegen des Suchindex der Hundeliste</translation>
    </message>
    <message>
        <source>Reading the shop&apos;s details</source>
        <translation>Lesen der Angaben zum Geschäft</translation>
    </message>
    <message>
        <source>Saving the shop&apos;s details</source>
        <translation>Speichern der Angaben zum Geschäft</translation>
    </message>
    <message>
        <source>Giving the sale document its number</source>
        <translation>Nummerieren des Kaufvertrags</translation>
    </message>
    <message>
        <source>Reading the sale document</source>
        <translation>Lesen des Kaufvertrags</translation>
    </message>
    <message>
        <source>%1 is no amount: the asking price is an amount or nothing</source>
        <translation>%1 ist kein Betrag: die Preisvorstellung ist ein Betrag oder leer</translation>
    </message>
    <message>
        <source>asking price</source>
        <translation>Preisvorstellung</translation>
    </message>
    <message>
        <source>Photos changed</source>
        <translation>Fotos geändert</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Asking price: %1 → %2</source>
        <translation>Preisvorstellung: %1 → %2</translation>
    </message>
    <message>
        <source>Reading the dog&apos;s photographs</source>
        <translation>Lesen der Fotos des Hundes</translation>
    </message>
    <message>
        <source>added %1</source>
        <translation>hinzugefügt %1</translation>
    </message>
    <message>
        <source>removed %1</source>
        <translation>entfernt %1</translation>
    </message>
    <message>
        <source>order %1</source>
        <translation>Reihenfolge %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no picture&apos;s name</source>
        <translation>&quot;%1&quot; ist kein Name eines Bildes</translation>
    </message>
    <message>
        <source>Saving the dog&apos;s photographs</source>
        <translation>Speichern der Fotos des Hundes</translation>
    </message>
    <message>
        <source>Reading the sale documents</source>
        <translation>Lesen der Kaufverträge</translation>
    </message>
    <message>
        <source>Reading the pictures</source>
        <translation>Lesen der Bilder</translation>
    </message>
    <message numerus="yes">
        <source>Photograph %1 is also the photograph of %n more dog(s)</source>
        <translation>
            <numerusform>Foto %1 ist auch das Foto von %n weiteren Hund</numerusform>
            <numerusform>Foto %1 ist auch das Foto von %n weiteren Hunden</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>register</name>
    <message>
        <source>The register is shared on the PostgreSQL server: %1. Backups of a shared register are made and restored with the server&apos;s own tools (pg_dump), not by this program. Nothing was changed.</source>
        <translation>Das Register liegt gemeinsam genutzt auf dem PostgreSQL-Server: %1. Sicherungen eines gemeinsamen Registers werden mit den Werkzeugen des Servers (pg_dump) erstellt und wiederhergestellt, nicht mit diesem Programm. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>Backup made: </source>
        <translation>Sicherung erstellt: </translation>
    </message>
    <message>
        <source>The dog sheet could not be printed on %1</source>
        <translation>Das Hundeblatt konnte nicht auf %1 gedruckt werden</translation>
    </message>
    <message>
        <source>Dog Sheet: %1 (File_Number %2)</source>
        <translation>Hundeblatt: %1 (Nummer %2)</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>The dog sheet could not be printed</source>
        <translation>Das Hundeblatt konnte nicht gedruckt werden</translation>
    </message>
    <message>
        <source>Dog sheet %1</source>
        <translation>Hundeblatt %1</translation>
    </message>
    <message>
        <source>Export to CSV</source>
        <translation>Als CSV exportieren</translation>
    </message>
    <message>
        <source>CSV files|*.csv|All files|*</source>
        <translation>CSV-Dateien|*.csv|Alle Dateien|*</translation>
    </message>
    <message>
        <source>Exported %1 dogs to %2</source>
        <translation>%1 Hunde nach %2 exportiert</translation>
    </message>
    <message>
        <source>There are no deleted dogs to recover.</source>
        <translation>Es gibt keine gelöschten Hunde zum Zurückholen.</translation>
    </message>
    <message>
        <source>Recover Deleted Dog</source>
        <translation>Gelöschten Hund zurückholen</translation>
    </message>
    <message>
        <source>File number</source>
        <translation>Nummer</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Deleted on</source>
        <translation>Gelöscht am</translation>
    </message>
    <message>
        <source>Recover</source>
        <translation>Zurückholen</translation>
    </message>
    <message>
        <source>File_num:</source>
        <translation>Nr. </translation>
    </message>
    <message>
        <source>:Recovered!</source>
        <translation> zurückgeholt!</translation>
    </message>
    <message>
        <source>File_num:%1 is already in the register, so the deleted dog was not recovered. Nothing was changed.</source>
        <translation>Nr. %1 ist bereits im Register, daher wurde der gelöschte Hund nicht zurückgeholt. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>File_num:%1 is no longer among the deleted dogs. Nothing was changed.</source>
        <translation>Nr. %1 ist nicht mehr unter den gelöschten Hunden. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>The restore dialog is not available</source>
        <translation>Der Dialog zum Wiederherstellen ist nicht verfügbar</translation>
    </message>
    <message>
        <source>Restore the register and pictures from the backup of %1? The current register is backed up first.</source>
        <translation>Register und Bilder aus der Sicherung vom %1 wiederherstellen? Das aktuelle Register wird vorher gesichert.</translation>
    </message>
    <message>
        <source>The pictures as they were are kept in: %1</source>
        <translation>Die bisherigen Bilder sind aufbewahrt in: %1</translation>
    </message>
    <message>
        <source>The register as it was is kept in: %1</source>
        <translation>Das bisherige Register ist aufbewahrt in: %1</translation>
    </message>
    <message>
        <source>The register was restored from the backup %1, but not all of its pictures: %2
%3</source>
        <translation>Das Register wurde aus der Sicherung %1 wiederhergestellt, aber nicht alle Bilder: %2
%3</translation>
    </message>
    <message>
        <source>Backup restored: %1
%2</source>
        <translation>Sicherung wiederhergestellt: %1
%2</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>The cage card could not be printed on %1</source>
        <translation>Die Käfigkarte konnte nicht auf %1 gedruckt werden</translation>
    </message>
    <message>
        <source>The cage card could not be printed</source>
        <translation>Die Käfigkarte konnte nicht gedruckt werden</translation>
    </message>
    <message>
        <source>Print Cage Card</source>
        <translation>Käfigkarte drucken</translation>
    </message>
    <message>
        <source>Card size</source>
        <translation>Kartengröße</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Drucken...</translation>
    </message>
    <message>
        <source>Cage card %1</source>
        <translation>Käfigkarte %1</translation>
    </message>
</context>
<context>
    <name>reports</name>
    <message>
        <source>Vaccinations Due</source>
        <translation>Fällige Impfungen</translation>
    </message>
    <message>
        <source>No dog in stock has a treatment due by %1.</source>
        <translation>Kein Hund im Bestand hat bis %1 eine Behandlung fällig.</translation>
    </message>
    <message>
        <source>Due by %1 or past: %2</source>
        <translation>Fällig bis %1 oder überfällig: %2</translation>
    </message>
    <message>
        <source>Next due</source>
        <translation>Fällig am</translation>
    </message>
    <message>
        <source>File No.</source>
        <translation>Nr.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Breed</source>
        <translation>Rasse</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Product</source>
        <translation>Präparat</translation>
    </message>
    <message>
        <source>Given on</source>
        <translation>Gegeben am</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&lt;p&gt;None.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Keine.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The report could not be printed on %1</source>
        <translation>Der Bericht konnte nicht auf %1 gedruckt werden</translation>
    </message>
    <message>
        <source>CSV files|*.csv|All files|*</source>
        <translation>CSV-Dateien|*.csv|Alle Dateien|*</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Drucken...</translation>
    </message>
    <message>
        <source>Export CSV...</source>
        <translation>CSV exportieren...</translation>
    </message>
    <message>
        <source>This dog is not sold yet!!</source>
        <translation>Dieser Hund ist noch nicht verkauft!</translation>
    </message>
    <message>
        <source>&lt;h1&gt;Sale Document No. %1&lt;/h1&gt;</source>
        <translation>&lt;h1&gt;Kaufvertrag Nr. %1&lt;/h1&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;%2&lt;br&gt;Phone: %3&lt;br&gt;Licence number: %4&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;%2&lt;br&gt;Telefon: %3&lt;br&gt;Erlaubnisnummer: %4&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;Date of sale: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Verkaufsdatum: %1&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h2&gt;The dog&lt;/h2&gt;</source>
        <translation>&lt;h2&gt;Der Hund&lt;/h2&gt;</translation>
    </message>
    <message>
        <source>File No.:</source>
        <translation>Nr.:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Breed:</source>
        <translation>Rasse:</translation>
    </message>
    <message>
        <source>Sex:</source>
        <translation>Geschlecht:</translation>
    </message>
    <message>
        <source>Date of birth:</source>
        <translation>Geburtsdatum:</translation>
    </message>
    <message>
        <source>Colour and markings:</source>
        <translation>Farbe und Abzeichen:</translation>
    </message>
    <message>
        <source>Microchip:</source>
        <translation>Mikrochip:</translation>
    </message>
    <message>
        <source>Registration number:</source>
        <translation>Zuchtbuchnummer:</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Origin&lt;/h2&gt;&lt;table&gt;</source>
        <translation>&lt;h2&gt;Herkunft&lt;/h2&gt;&lt;table&gt;</translation>
    </message>
    <message>
        <source>Supplier:</source>
        <translation>Lieferant:</translation>
    </message>
    <message>
        <source>Acquired on:</source>
        <translation>Erworben am:</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Health&lt;/h2&gt;</source>
        <translation>&lt;h2&gt;Gesundheit&lt;/h2&gt;</translation>
    </message>
    <message>
        <source>&lt;p&gt;No entries.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Keine Einträge.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>; next due </source>
        <translation>; nächste Fälligkeit </translation>
    </message>
    <message>
        <source>&lt;h2&gt;Sale&lt;/h2&gt;&lt;table&gt;</source>
        <translation>&lt;h2&gt;Verkauf&lt;/h2&gt;&lt;table&gt;</translation>
    </message>
    <message>
        <source>Price:</source>
        <translation>Preis:</translation>
    </message>
    <message>
        <source>Buyer:</source>
        <translation>Käufer:</translation>
    </message>
    <message>
        <source>Buyer address:</source>
        <translation>Anschrift des Käufers:</translation>
    </message>
    <message>
        <source>Buyer phone:</source>
        <translation>Telefon des Käufers:</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;br&gt;&lt;br&gt;____________________________ Seller&lt;br&gt;&lt;br&gt;&lt;br&gt;____________________________ Buyer&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;br&gt;&lt;br&gt;____________________________ Verkäufer&lt;br&gt;&lt;br&gt;&lt;br&gt;____________________________ Käufer&lt;/p&gt;</translation>
    </message>
    <message>
        <source>The sale document could not be printed on %1</source>
        <translation>Der Kaufvertrag konnte nicht auf %1 gedruckt werden</translation>
    </message>
    <message>
        <source>Sale document %1</source>
        <translation>Kaufvertrag %1</translation>
    </message>
    <message>
        <source>Purchases and Sales Register</source>
        <translation>Ein- und Verkaufsbuch</translation>
    </message>
    <message>
        <source>Sex</source>
        <translation>Geschlecht</translation>
    </message>
    <message>
        <source>Microchip</source>
        <translation>Mikrochip</translation>
    </message>
    <message>
        <source>Supplier</source>
        <translation>Lieferant</translation>
    </message>
    <message>
        <source>Acquired on</source>
        <translation>Erworben am</translation>
    </message>
    <message>
        <source>Cost</source>
        <translation>Einkauf</translation>
    </message>
    <message>
        <source>Sold on</source>
        <translation>Verkauft am</translation>
    </message>
    <message>
        <source>Buyer</source>
        <translation>Käufer</translation>
    </message>
    <message>
        <source>Buyer phone</source>
        <translation>Telefon des Käufers</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Gelöscht</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>Von:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>Bis:</translation>
    </message>
    <message>
        <source>Dogs acquired or sold: %1</source>
        <translation>Erworbene oder verkaufte Hunde: %1</translation>
    </message>
    <message>
        <source>File_num:%1 date &apos;%2&apos;</source>
        <translation>Nr. %1 Datum &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Dates that could not be read (listed in every period): </source>
        <translation>Nicht lesbare Daten (in jedem Zeitraum aufgeführt): </translation>
    </message>
    <message>
        <source>Deleted </source>
        <translation>Gelöscht </translation>
    </message>
    <message>
        <source>From %1 to %2</source>
        <translation>Vom %1 bis %2</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>CSV exportieren</translation>
    </message>
    <message>
        <source>Shop Details</source>
        <translation>Angaben zum Geschäft</translation>
    </message>
    <message>
        <source>Shop name:</source>
        <translation>Name des Geschäfts:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Anschrift:</translation>
    </message>
    <message>
        <source>Phone:</source>
        <translation>Telefon:</translation>
    </message>
    <message>
        <source>Licence number:</source>
        <translation>Erlaubnisnummer:</translation>
    </message>
    <message>
        <source>Sale document footer:</source>
        <translation>Fußtext des Kaufvertrags:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Bought</source>
        <translation>Gekauft</translation>
    </message>
    <message>
        <source>Sold</source>
        <translation>Verkauft</translation>
    </message>
    <message>
        <source>Revenue</source>
        <translation>Erlös</translation>
    </message>
    <message>
        <source>Cost of dogs sold</source>
        <translation>Einkauf der verkauften Hunde</translation>
    </message>
    <message>
        <source>Profit</source>
        <translation>Gewinn</translation>
    </message>
    <message>
        <source>Stock and Profit</source>
        <translation>Bestand und Gewinn</translation>
    </message>
    <message>
        <source>As of:</source>
        <translation>Stichtag:</translation>
    </message>
    <message>
        <source>Dogs in stock: %1</source>
        <translation>Hunde im Bestand: %1</translation>
    </message>
    <message>
        <source>Stock value: %1</source>
        <translation>Bestandswert: %1</translation>
    </message>
    <message>
        <source>Amounts and dates that could not be read: %1</source>
        <translation>Nicht lesbare Beträge und Daten: %1</translation>
    </message>
    <message>
        <source>As of</source>
        <translation>Stichtag</translation>
    </message>
    <message>
        <source>Dogs in stock</source>
        <translation>Hunde im Bestand</translation>
    </message>
    <message>
        <source>Stock value</source>
        <translation>Bestandswert</translation>
    </message>
    <message>
        <source>Amounts and dates that could not be read</source>
        <translation>Nicht lesbare Beträge und Daten</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>As of: </source>
        <translation>Stichtag: </translation>
    </message>
    <message>
        <source>The twelve months</source>
        <translation>Die zwölf Monate</translation>
    </message>
    <message>
        <source>By breed</source>
        <translation>Nach Rasse</translation>
    </message>
    <message>
        <source>Due within (days):</source>
        <translation>Fällig innerhalb (Tage):</translation>
    </message>
    <message>
        <source>Days overdue</source>
        <translation>Tage überfällig</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>The shop&apos;s details are empty: a sale document names the shop that sells the dog. Please fill them in first.</source>
        <translation>Die Angaben zum Geschäft sind leer: ein Kaufvertrag nennt das Geschäft, das den Hund verkauft. Bitte zuerst ausfüllen.</translation>
    </message>
    <message>
        <source>The sale document of File_num:%1 %2 would be printed without:

%3
Print anyway?</source>
        <translation>Der Kaufvertrag von Nr. %1 %2 würde gedruckt ohne:

%3
Trotzdem drucken?</translation>
    </message>
    <message>
        <source>Replaces Sale Document No. %1</source>
        <translation>Ersetzt Kaufvertrag Nr. %1</translation>
    </message>
    <message>
        <source>Corrected on %1</source>
        <translation>Berichtigt am %1</translation>
    </message>
    <message>
        <source>Returned on %1</source>
        <translation>Zurückgenommen am %1</translation>
    </message>
    <message>
        <source>Replaced by Sale Document No. %1</source>
        <translation>Ersetzt durch Kaufvertrag Nr. %1</translation>
    </message>
    <message>
        <source>Returned %1, %2 refunded</source>
        <translation>Zurückgenommen %1, %2 erstattet</translation>
    </message>
    <message>
        <source>This sale (numbered on print)</source>
        <translation>Dieser Verkauf (Nummer beim Drucken)</translation>
    </message>
    <message>
        <source>No. %1, this sale</source>
        <translation>Nr. %1, dieser Verkauf</translation>
    </message>
    <message>
        <source>No. %1</source>
        <translation>Nr. %1</translation>
    </message>
    <message>
        <source>Sale Document</source>
        <translation>Kaufvertrag</translation>
    </message>
    <message>
        <source>Date of sale</source>
        <translation>Verkaufsdatum</translation>
    </message>
    <message>
        <source>Since</source>
        <translation>Seitdem</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <source>Sale Document No. %1</source>
        <translation>Kaufvertrag Nr. %1</translation>
    </message>
    <message>
        <source>Returned on</source>
        <translation>Zurückgenommen am</translation>
    </message>
    <message>
        <source>Refund</source>
        <translation>Erstattung</translation>
    </message>
    <message>
        <source>Currency symbol:</source>
        <translation>Währungssymbol:</translation>
    </message>
    <message>
        <source>Margin still to make: %1 (asking prices %2 less costs %3 of %4 dogs)</source>
        <translation>Noch zu erzielende Marge: %1 (Preisvorstellungen %2 abzüglich Einkauf %3 von %4 Hunden)</translation>
    </message>
    <message>
        <source>Dogs in stock without an asking price: %1</source>
        <translation>Hunde im Bestand ohne Preisvorstellung: %1</translation>
    </message>
    <message>
        <source>Dogs in stock with an asking price</source>
        <translation>Hunde im Bestand mit Preisvorstellung</translation>
    </message>
    <message>
        <source>Their asking prices</source>
        <translation>Ihre Preisvorstellungen</translation>
    </message>
    <message>
        <source>Their costs</source>
        <translation>Ihr Einkauf</translation>
    </message>
    <message>
        <source>Margin still to make</source>
        <translation>Noch zu erzielende Marge</translation>
    </message>
    <message>
        <source>Dogs in stock without an asking price</source>
        <translation>Hunde im Bestand ohne Preisvorstellung</translation>
    </message>
</context>
<context>
    <name>sale</name>
    <message>
        <source>Do you want to sell or delete?</source>
        <translation>Verkaufen oder löschen?</translation>
    </message>
    <message>
        <source>Save Price</source>
        <translation>Preis speichern</translation>
    </message>
    <message>
        <source>Please Input Price Or Number!!!</source>
        <translation>Bitte Preis als Zahl eingeben!</translation>
    </message>
    <message>
        <source>Sell price:$</source>
        <translation>Verkaufspreis:€</translation>
    </message>
    <message>
        <source>Delete Mode</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Ary you sure to delete?</source>
        <translation>Wirklich löschen?</translation>
    </message>
    <message>
        <source>File:</source>
        <translation>Nr. </translation>
    </message>
    <message>
        <source>Have Delete!!!</source>
        <translation> gelöscht!</translation>
    </message>
    <message>
        <source>This dog is not sold: there is no sale to correct or take back.</source>
        <translation>Dieser Hund ist nicht verkauft: es gibt keinen Verkauf zu berichtigen oder zurückzunehmen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an amount. Nothing was written.</source>
        <translation>„%1“ ist kein Betrag. Nichts wurde geschrieben.</translation>
    </message>
    <message>
        <source>Correct Sale</source>
        <translation>Verkauf berichtigen</translation>
    </message>
    <message>
        <source>The price %1 was sold for (stored: %2):</source>
        <translation>Der Preis, zu dem %1 verkauft wurde (gespeichert: %2):</translation>
    </message>
    <message>
        <source>Sale corrected: %1 instead of %2</source>
        <translation>Verkauf berichtigt: %1 statt %2</translation>
    </message>
    <message>
        <source>Take Back</source>
        <translation>Zurücknehmen</translation>
    </message>
    <message>
        <source>The amount refunded for %1:</source>
        <translation>Der für %1 erstattete Betrag:</translation>
    </message>
    <message>
        <source>Take %1 back and refund %2? The dog is in stock again.</source>
        <translation>%1 zurücknehmen und %2 erstatten? Der Hund ist dann wieder im Bestand.</translation>
    </message>
    <message>
        <source>%1 taken back, %2 refunded</source>
        <translation>%1 zurückgenommen, %2 erstattet</translation>
    </message>
</context>
<context>
    <name>toolkit</name>
    <message>
        <source>No file was chosen</source>
        <translation>Es wurde keine Datei gewählt</translation>
    </message>
    <message>
        <source>List index %1 is outside the list of %2 (%3 items)</source>
        <translation>Listenindex %1 liegt außerhalb der Liste %2 (%3 Einträge)</translation>
    </message>
    <message>
        <source>File not found: %1</source>
        <translation>Datei nicht gefunden: %1</translation>
    </message>
    <message>
        <source>Not a file: %1</source>
        <translation>Keine Datei: %1</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Not a picture: %1 (%2)</source>
        <translation>Kein Bild: %1 (%2)</translation>
    </message>
    <message>
        <source>Restore Backup</source>
        <translation>Sicherung wiederherstellen</translation>
    </message>
    <message>
        <source>There is no backup in the data folder.</source>
        <translation>Im Datenordner gibt es keine Sicherung.</translation>
    </message>
    <message>
        <source>Choose the backup to restore, newest first:</source>
        <translation>Wiederherzustellende Sicherung wählen, neueste zuerst:</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Datum und Uhrzeit</translation>
    </message>
    <message>
        <source>Dogs</source>
        <translation>Hunde</translation>
    </message>
    <message>
        <source>Made</source>
        <translation>Erstellt</translation>
    </message>
    <message>
        <source>Dated after now: the clock was wrong when this backup was made</source>
        <translation>Datum in der Zukunft: die Uhr ging falsch, als diese Sicherung erstellt wurde</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>unlesbar</translation>
    </message>
    <message>
        <source>automatically</source>
        <translation>automatisch</translation>
    </message>
    <message>
        <source>before restore</source>
        <translation>vor Wiederherstellung</translation>
    </message>
    <message>
        <source>by hand</source>
        <translation>von Hand</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Other Folder...</source>
        <translation>Anderer Ordner...</translation>
    </message>
    <message>
        <source>Choose a backup folder</source>
        <translation>Sicherungsordner wählen</translation>
    </message>
    <message>
        <source>Ziduvo Help</source>
        <translation>Hilfe zu Ziduvo</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The help document could not be found.

Ziduvo looks for it at:
%1

Reinstalling the program puts it back; the register and the pictures are not touched by that.</source>
        <translation>Die Hilfe wurde nicht gefunden.

Ziduvo sucht sie unter:
%1

Eine neue Installation des Programms legt sie wieder an; Register und Bilder bleiben dabei unberührt.</translation>
    </message>
    <message>
        <source>Unexpected error %1:
%2</source>
        <translation>Unerwarteter Fehler %1:
%2</translation>
    </message>
</context>
<context>
    <name>vault</name>
    <message>
        <source>The picture %1 could not be put into %2: %3</source>
        <translation>Das Bild %1 konnte nicht nach %2 gelegt werden: %3</translation>
    </message>
    <message>
        <source>The file %1 could not be written: %2</source>
        <translation>Die Datei %1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The folder %1 could not be made</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>
Entries of the picture folder skipped (not a regular file or not a picture&apos;s name): %1</source>
        <translation>
Übersprungene Einträge des Bilderordners (keine gewöhnliche Datei oder kein Bildname): %1</translation>
    </message>
    <message>
        <source>The backup could not be made: the folder %1 cannot be made</source>
        <translation>Die Sicherung konnte nicht erstellt werden: der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>The backup could not be made in the folder %1: %2</source>
        <translation>Die Sicherung konnte im Ordner %1 nicht erstellt werden: %2</translation>
    </message>
    <message>
        <source>The backup could not be made; the register and the pictures are unchanged.
%1</source>
        <translation>Die Sicherung konnte nicht erstellt werden; Register und Bilder sind unverändert.
%1</translation>
    </message>
    <message>
        <source>The backup just made of the register %1 failed its check and was removed: %2. The register itself looks damaged. %3</source>
        <translation>Die soeben erstellte Sicherung des Registers %1 hat die Prüfung nicht bestanden und wurde entfernt: %2. Das Register selbst scheint beschädigt. %3</translation>
    </message>
    <message>
        <source>There is no good backup to restore.</source>
        <translation>Es gibt keine gute Sicherung zum Wiederherstellen.</translation>
    </message>
    <message>
        <source>The newest good backup is %1.</source>
        <translation>Die neueste gute Sicherung ist %1.</translation>
    </message>
    <message>
        <source>The backup could not be made: the folder %1 cannot be named %2</source>
        <translation>Die Sicherung konnte nicht erstellt werden: der Ordner %1 kann nicht in %2 umbenannt werden</translation>
    </message>
    <message>
        <source>The backup could not be made: no free name for %1 in %2</source>
        <translation>Die Sicherung konnte nicht erstellt werden: kein freier Name für %1 in %2</translation>
    </message>
    <message>
        <source>The dogs</source>
        <translation>Die Hunde</translation>
    </message>
    <message>
        <source>%1 could not be exported to %2: %3</source>
        <translation>Export nach %2 fehlgeschlagen (%1): %3</translation>
    </message>
    <message>
        <source>The report</source>
        <translation>Der Bericht</translation>
    </message>
    <message>
        <source>Line %1: </source>
        <translation>Zeile %1: </translation>
    </message>
    <message>
        <source>%1 fields, the heading has %2</source>
        <translation>%1 Felder, die Kopfzeile hat %2</translation>
    </message>
    <message>
        <source>no %1</source>
        <translation>kein Wert für %1</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is not a date</source>
        <translation>%1 &apos;%2&apos; ist kein Datum</translation>
    </message>
    <message>
        <source>Sex &apos;%1&apos; is neither %2 nor %3</source>
        <translation>Geschlecht &apos;%1&apos; ist weder %2 noch %3</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is not a date and time</source>
        <translation>%1 &apos;%2&apos; ist kein Datum mit Uhrzeit</translation>
    </message>
    <message>
        <source>File_num:%1 differs from the register</source>
        <translation>Nr. %1 weicht vom Register ab</translation>
    </message>
    <message>
        <source>File_num:%1 was given to a dog since deleted; recover it first</source>
        <translation>Nr. %1 gehört einem inzwischen gelöschten Hund; holen Sie ihn zuerst zurück</translation>
    </message>
    <message>
        <source>File_num:%1 is on line %2 as well</source>
        <translation>Nr. %1 steht auch in Zeile %2</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is not a microchip number: it has 9 to 15 digits</source>
        <translation>%1 &apos;%2&apos; ist keine Mikrochipnummer: sie hat 9 bis 15 Ziffern</translation>
    </message>
    <message>
        <source>microchip %1 already given to File_num:%2 %3</source>
        <translation>Mikrochip %1 ist bereits vergeben an Nr. %2 %3</translation>
    </message>
    <message>
        <source>microchip %1 already given on line %2</source>
        <translation>Mikrochip %1 ist bereits in Zeile %2 vergeben</translation>
    </message>
    <message>
        <source>%1 dogs ready, %2 with errors, %3 already in the register</source>
        <translation>%1 Hunde bereit, %2 mit Fehlern, %3 schon im Register</translation>
    </message>
    <message>
        <source>The backup %1 cannot be restored: %2. Nothing was changed.</source>
        <translation>Die Sicherung %1 kann nicht wiederhergestellt werden: %2. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>The register %1 could not be made: %2</source>
        <translation>Das Register %1 konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The register %1 could not be put in place: %2</source>
        <translation>Das Register %1 konnte nicht eingesetzt werden: %2</translation>
    </message>
    <message>
        <source>it holds no register %1</source>
        <translation>sie enthält kein Register %1</translation>
    </message>
    <message>
        <source>it is the register in use, not a backup</source>
        <translation>sie ist das Register in Gebrauch, keine Sicherung</translation>
    </message>
    <message>
        <source>Restoring the register %1 from %2</source>
        <translation>Wiederherstellen des Registers %1 aus %2</translation>
    </message>
    <message>
        <source>%1: the folder %2 cannot be made</source>
        <translation>%1: der Ordner %2 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>the folder cannot be made</source>
        <translation>der Ordner kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>%1 of its pictures could not be put into %2 (%3): %4</source>
        <translation>%1 ihrer Bilder konnten nicht nach %2 gelegt werden (%3): %4</translation>
    </message>
    <message>
        <source>File_num &apos;%1&apos; is not a file number: a whole number from 1 to 999,999,999</source>
        <translation>Nr. &apos;%1&apos; ist keine Nummer: eine ganze Zahl von 1 bis 999.999.999</translation>
    </message>
    <message>
        <source>; %1 of them with fields filled in</source>
        <translation>; %1 davon mit ergänzten Feldern</translation>
    </message>
    <message>
        <source>%1 cannot be filled in: the import fills only the fields the entry panel asks for, and never the name</source>
        <translation>%1 kann nicht ergänzt werden: der Import ergänzt nur die Felder, die die Erfassung verlangt, und nie den Namen</translation>
    </message>
    <message>
        <source>%1 cannot be filled with nothing</source>
        <translation>%1 kann nicht mit nichts gefüllt werden</translation>
    </message>
    <message>
        <source>%1 cannot be filled with &apos;%2&apos;: it is none of the entry panel&apos;s choices (%3)</source>
        <translation>%1 kann nicht mit &apos;%2&apos; gefüllt werden: das ist keine der Auswahlmöglichkeiten der Erfassung (%3)</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is not a picture name: a file name of at most 255 bytes without / or \, not . or ..</source>
        <translation>%1 &apos;%2&apos; ist kein Bildname: ein Dateiname von höchstens 255 Bytes ohne / oder \, nicht . oder ..</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is not a time</source>
        <translation>%1 &apos;%2&apos; ist keine Uhrzeit</translation>
    </message>
    <message>
        <source>File_num:%1 was given by the register before; leave the number out to get a new one</source>
        <translation>Nr. %1 wurde vom Register schon einmal vergeben; lassen Sie die Nummer weg, um eine neue zu bekommen</translation>
    </message>
    <message>
        <source>the same as File_num:%1 %2, a deleted dog; recover it instead of importing it</source>
        <translation>derselbe wie Nr. %1 %2, ein gelöschter Hund; holen Sie ihn zurück, statt ihn zu importieren</translation>
    </message>
    <message>
        <source>Price: %1</source>
        <translation>Preis: %1</translation>
    </message>
    <message>
        <source>Price on request</source>
        <translation>Preis auf Anfrage</translation>
    </message>
    <message>
        <source>; next due %1</source>
        <translation>; nächste fällig %1</translation>
    </message>
    <message>
        <source>A6 (105 × 148 mm)</source>
        <translation>A6 (105 × 148 mm)</translation>
    </message>
    <message>
        <source>A5 (148 × 210 mm)</source>
        <translation>A5 (148 × 210 mm)</translation>
    </message>
    <message>
        <source>Male</source>
        <translation>Rüde</translation>
    </message>
    <message>
        <source>Female</source>
        <translation>Hündin</translation>
    </message>
    <message>
        <source>Breed:</source>
        <translation>Rasse:</translation>
    </message>
    <message>
        <source>Sex:</source>
        <translation>Geschlecht:</translation>
    </message>
    <message>
        <source>Born:</source>
        <translation>Geboren:</translation>
    </message>
    <message>
        <source>Microchip:</source>
        <translation>Mikrochip:</translation>
    </message>
    <message>
        <source>Vaccinations</source>
        <translation>Impfungen</translation>
    </message>
    <message>
        <source>None recorded</source>
        <translation>Keine erfasst</translation>
    </message>
    <message>
        <source>and %1 earlier</source>
        <translation>und %1 frühere</translation>
    </message>
    <message>
        <source>%1 &apos;%2&apos; is not an amount</source>
        <translation>%1 &apos;%2&apos; ist kein Betrag</translation>
    </message>
</context>
</TS>
