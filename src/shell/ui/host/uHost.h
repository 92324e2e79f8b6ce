#pragma once

class IAuthoringService;
class ICodeService;
class ICommands;
class IDebugService;
class IDocuments;
class IFtpService;
class IHelpService;
class IPreviewService;
class IProjectService;
class ISearchService;
class IToolService;
class IWorkbench;

// What the program hands to each subsystem's commands and windows when it assembles the main
// window: the documents, the commands and the workbench, and the small doors of the subsystems
// to each other. A subsystem reaches another only through its door here, registered by the
// assembly once every subsystem's commands are made (null before).
struct THost
{
    IWorkbench &Workbench;
    IDocuments &Documents;
    ICommands &Commands;

    IAuthoringService *Authoring = nullptr;
    ICodeService *Code = nullptr;
    IDebugService *Debug = nullptr;
    IFtpService *Ftp = nullptr;
    IHelpService *Help = nullptr;
    IPreviewService *Preview = nullptr;
    IProjectService *Projects = nullptr;
    ISearchService *Search = nullptr;
    IToolService *Tools = nullptr;
};
