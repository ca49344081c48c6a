#pragma once

// The names of the files and folders of a data folder, which every layer uses: written once.
namespace core::name {

// The register, an SQLite file.
inline const char* const RegisterFile = "Rivodi.mdb";
// Instead of the register file: where the register is on a PostgreSQL server.
inline const char* const RegisterConf = "register.conf";
// The photographs of the dogs, and the picture a dog without one shows.
inline const char* const PictureFolder = "dogpic";
inline const char* const DefaultPicture = "snoopy.jpg";
// The help document.
inline const char* const HelpDocument = "zezezereze.html";
// The backups of the register and its pictures.
inline const char* const BackupsFolder = "backups";

} // namespace core::name
