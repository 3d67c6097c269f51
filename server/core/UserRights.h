#pragma once
// The logged user's rights as the server checks them (the program's rights
// check at module level, platform/data/Direitos), kept per session.
//
// A session reads its user's kind, the merged rows of menu groups and modules
// (fSQLPermMenus, fSQLPermModulos) and the modules' menu groups (Vemo_Modulos)
// once, and reads them again when they may have changed:
//   - when the session's user is another (a login, a log-out);
//   - when the server-wide generation moved: every method and provider that
//     writes rights, memberships, a profile's activation or a user's kind
//     calls rightsChanged() on its session, and once that call commits the
//     generation moves, so every session of this server reads its rights
//     again before its next check;
//   - after kRightsMaxAgeSeconds, for the changes made through another
//     VemoServer on the same database.

#include "platform/data/DireitoFaltante.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>

#include <chrono>
#include <cstdint>
#include <memory>

namespace vemo::server {

class Session;

constexpr int kRightsMaxAgeSeconds = 5;

class UserRights {
public:
    // Reads the rights of the session's user (as the reader role).
    static UserRights read(Session& s);

    int userId() const { return m_userId; }
    // The user's kind (Pessoas.Usuario) as the database held it when read.
    int kind() const { return m_kind; }
    // A supervisor (user kind 1 as the database holds it now) may do everything.
    bool supervisor() const { return m_kind == 1; }
    // Whether the user may do the operation (OperacaoPermissao) on the module,
    // under any menu group Vemo_Modulos lists it in (a module no group lists
    // is judged under none).
    bool may(int module, int operation);
    // The same under one menu group.
    bool may(int menu, int module, int operation) const;
    // Whether the user may do the operation on the resource of the module of
    // the menu group, as the program's rights check judges it at resource
    // level (the module's row and the resource's row; the menu group is not
    // consulted).
    bool mayResource(int menu, int module, int resource, int operation) const;
    // Whether the user's own merged row for the key (a menu group when module
    // is 0, a module when resource is 0, else a resource) grants the flag
    // (0 CA, 1 Consultar, 2 Alterar, 3 Incluir, 4 Excluir); a key without a
    // row grants nothing. A supervisor holds every flag.
    bool holds(int menu, int module, int resource, int flag) const;

    // Whether these rows are still the user's (same user, same generation,
    // not older than kRightsMaxAgeSeconds).
    bool current(int userId) const;

    // The right a refusal names when the user may do the operation on none
    // of the modules: one module's key (its menu group's, and for a module
    // of no group the key of a module that opens it), preferring a module
    // in a group the user may enter, then the first of the list; and the
    // row and box the rule finds missing there (fDireitoFaltante). menu 0:
    // none of them is a module of the reference tables.
    struct Recusa {
        int menu = 0;
        int modulo = 0;
        int recurso = 0;
        DireitoFaltante falta;
    };
    Recusa recusa(const QList<int>& modules, int operation) const;
    // The same for the module of the group.
    Recusa recusaModulo(int menu, int module, int operation) const;
    // The same for the operation on a resource of the module of the group.
    Recusa recusaRecurso(int menu, int module, int resource, int operation) const;

private:
    struct Row {
        int CA = 0, Consultar = 0, Alterar = 0, Incluir = 0, Excluir = 0;
    };
    // A row as the rights check reads it; null: the key has no row, which
    // refuses (having no rows at all grants nothing either).
    static DireitosLinha linha(const Row* r);

    int m_userId = 0;
    int m_kind = 0;
    std::uint64_t m_generation = 0;
    std::chrono::steady_clock::time_point m_read;
    QHash<int, Row> m_menus;                    // by menu group
    QHash<QPair<int, int>, Row> m_modules;      // by menu group and module
    QHash<QList<int>, Row> m_resources;         // by menu group, module and resource
    QHash<int, QList<int>> m_groups;            // module -> its menu groups
    QHash<int, unsigned> m_judged;              // module -> bit (1 << operation) set when allowed, bit 0 when judged
};

// The modules the reference tables list no row for, so that no user can be
// given a right to them: catalogues the program's windows open through the
// search dialog. Their rights are those of the modules whose windows open
// them (empty: the module is a module of the reference tables, or unknown).
QList<int> fModulosDoAbridor(int iModulo);

// The session's user's rights, read again when they may have changed.
UserRights& userRights(Session& s);

// The generation of the users' rights on this server: moves once a call that
// changed them commits (Session::rightsChanged).
std::uint64_t rightsGeneration();
void advanceRightsGeneration();

// Whether the session's logged user may perform the operation (OperacaoPermissao)
// on the module of the menu group, as the program's rights check judges it at
// module level over the user's rows merged with those of the user's active
// profiles; a supervisor may do everything, no logged user nothing.
bool fPermissaoServidor(Session& s, int iMenu, int iModulo, int iOperacao);

// Whether the session's logged user may perform the operation on the
// resource of the module of the menu group, as the program's rights check
// judges it at resource level; a supervisor may do everything.
bool fPermissaoRecursoServidor(Session& s, int iMenu, int iModulo, int iRecurso, int iOperacao);
// Raises the refusal unless fPermissaoRecursoServidor allows it.
void checkResourceRights(Session& s, int iMenu, int iModulo, int iRecurso, int iOperacao);
// Raises the refusal unless fPermissaoServidor allows it.
void checkRight(Session& s, int iMenu, int iModulo, int iOperacao);

// The refusal of the operation on the modules (or on a resource), worded as
// the program's rights check words its own: the right missing, its row in
// the rights editor and its menu group (fMsgDireitoFaltante, the captions of
// Vemo_Menus, Vemo_Modulos and Vemo_Recursos); the plain refusal when the
// modules are none of the reference tables'.
QString fMsgRecusaModulos(Session& s, const QList<int>& modules, int operation);
QString fMsgRecusaRecurso(Session& s, int iMenu, int iModulo, int iRecurso, int iOperacao);

// Raises the refusal (fMsgRecusaModulos) unless the logged user may do each of
// the operations (opIncluir, opAlterar, opExcluir, ...) on one of the
// modules, as the program's rights check judges it at module level (the
// module's menu group from Vemo_Modulos); a supervisor may do everything.
// The providers check their modules with it; server methods that act for a
// module do too.
void checkModuleRights(Session& s, const QList<int>& modules, const QSet<int>& operations);
// Whether the logged user may do the operation on one of the modules, judged
// as checkModuleRights judges it.
bool fPermissaoModulos(Session& s, const QList<int>& modules, int operation);

// The provider companies a user reaches are those he may log in to: a row of
// Usu_Empresas for the company that is not blocked (Status 1), as the login
// window judges the company chosen; a supervisor is no exception. Raises the
// refusal naming the first of the companies the session's logged user does
// not reach; an id of 0 or less names no company and passes. A server whose
// classes need no logged user (the release gateway) does not check.
void checkCompanyAccess(Session& s, const QList<qint64>& companies);

} // namespace vemo::server
