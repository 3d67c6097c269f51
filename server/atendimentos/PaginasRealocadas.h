#pragma once
// The digitised result pages whose exam an update moved to another id
// (Paginas_Realocadas, migration 24300): a page's file is named by
// attendance, exam and page (core/rules/UPaginasExame.h), so the file takes
// its exam's new id. The server renames them at its start, before it serves
// anyone, holding the migrations' lock.
//
// Each waiting page goes in two steps, so that two pages that swap names
// (a product moved out of an id and another moved into it) never overwrite
// each other: first every file to a temporary name (the new name followed by
// ".realocando"), then every temporary file to its new name. Each step is
// recorded (Etapa), and a start that finds a step done and not recorded
// goes on from there: a second start renames nothing twice.
//
// A page moved long before its files are renamed (Dta_Realocacao set: an
// earlier form of the update moved the exams and left the files) takes
// only a file written before that move; one written after it is the page of
// the exam that took the id since. A page with no file to take keeps the
// file its new name already has; with none at all it is logged.

#include <QSqlDatabase>

namespace vemo::server {

class FileStore;

// Renames the files of the waiting pages in the store and deletes their
// rows; returns the number of files renamed.
int pRenomeiaPaginasRealocadas(QSqlDatabase& db, FileStore& files);

} // namespace vemo::server
