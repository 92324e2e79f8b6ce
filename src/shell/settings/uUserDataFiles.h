#pragma once

#include <QString>

// Names of the files the main window keeps in the user data folder.
namespace UserDataFile {
inline constexpr char Mru[] = "mru.ini";
inline constexpr char TodoIni[] = "todo.ini";
inline constexpr char TodoTxt[] = "todo.txt";
inline constexpr char BugIni[] = "bug.ini";
inline constexpr char BugTxt[] = "bug.txt";
inline constexpr char Database[] = "database.xml";
inline constexpr char AutoComplete[] = "autocomplete.xml";
inline constexpr char DebugArguments[] = "debug_arguments.txt";
inline constexpr char Colors[] = "colors.txt";
inline constexpr char DeclarationsHistory[] = "declarations_history.txt";
inline constexpr char FileBrowser[] = "filebrowser.txt";
inline constexpr char SnapshotsData[] = "filebrowsersnapshots_data.txt";
inline constexpr char SnapshotsContent[] = "filebrowsersnapshots_content.txt";
inline constexpr char FileListLayout[] = "filelist_layout.dat";
inline constexpr char ProjectListLayout[] = "projectlist_layout.dat";
inline constexpr char LastOpenedFiles[] = "LastOpenedFiles.txt";
inline constexpr char TemplatePhp[] = "new_template_php.txt";
inline constexpr char Projects[] = "projects.xml";
inline constexpr char CodeFormat[] = "phpCodeBeautifer.xml";
inline constexpr char SearchReplace[] = "searchReplace.xml";
inline constexpr char SyntaxFolder[] = "Syntax";
} // namespace UserDataFile

// The program's data folder, with a trailing "/": "Data/" beside the executable, or, for an
// installed program, "../share/tarvelo/Data/" from its folder (the first that exists).
QString ProgramDataFolder(const QString &programFolder);
