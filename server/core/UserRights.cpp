#include "UserRights.h"

#include "DbErrors.h"
#include "PgQuery.h"
#include "Registry.h"
#include "ServerContext.h"

#include "platform/data/Direitos.h"
#include "platform/data/Usuarios.h"

#include <atomic>

namespace vemo::server {

namespace {

std::atomic<std::uint64_t> g_generation{1};

int flag(const PgResult& r, int row, int column)
{
    return column < 0 || r.isNull(row, column) ? 0 : r.value(row, column).toInt();
}

} // namespace

QList<int> fModulosDoAbridor(int iModulo)
{
    switch (iModulo) {
    case 104: return {4};        // biological materials: the exams
    case 114: return {301};      // report conclusions: the risk maps
    case 120: return {201};      // regions: the users (a seller's regions)
    case 133: return {320};      // audiological opinions: the attendances
    case 134: return {320};      // visual acuity opinions: the attendances
    case 138: return {203};      // appointment types: the general settings
    default: return {};
    }
}

std::uint64_t rightsGeneration()
{
    return g_generation.load(std::memory_order_acquire);
}

void advanceRightsGeneration()
{
    g_generation.fetch_add(1, std::memory_order_acq_rel);
}

UserRights UserRights::read(Session& s)
{
    UserRights u;
    // Taken before the rows: a change committed while they are read moves it
    // again, and the next check reads them once more.
    u.m_generation = rightsGeneration();
    u.m_read = std::chrono::steady_clock::now();
    u.m_userId = s.user().id;
    u.m_kind = s.user().kind;
    QSqlDatabase& db = s.connection(DbRole::Reader);
    if (u.m_userId != 0) {
        const PgResult kind = pgExec(db, QStringLiteral("SELECT Usuario FROM Pessoas WHERE ID_Pessoa = $1"),
                                     {u.m_userId});
        if (kind.rowCount() > 0)
            u.m_kind = flag(kind, 0, 0);
    }
    const PgResult menus = pgExec(db, fSQLPermMenus(u.m_userId));
    const int menuCol = menus.columnIndex(QStringLiteral("ID_Menu"));
    for (int row = 0; row < menus.rowCount(); ++row)
        u.m_menus.insert(flag(menus, row, menuCol), Row{flag(menus, row, menus.columnIndex(QStringLiteral("CA")))});
    const PgResult modulos = pgExec(db, fSQLPermModulos(u.m_userId));
    const int c[] = {modulos.columnIndex(QStringLiteral("ID_Menu")), modulos.columnIndex(QStringLiteral("ID_Modulo")),
                     modulos.columnIndex(QStringLiteral("CA")), modulos.columnIndex(QStringLiteral("Consultar")),
                     modulos.columnIndex(QStringLiteral("Alterar")), modulos.columnIndex(QStringLiteral("Incluir")),
                     modulos.columnIndex(QStringLiteral("Excluir"))};
    for (int row = 0; row < modulos.rowCount(); ++row) {
        // Rows whose key is NULL match no key (fLinhaDireitos' reading).
        if (modulos.isNull(row, c[0]) || modulos.isNull(row, c[1]))
            continue;
        u.m_modules.insert({flag(modulos, row, c[0]), flag(modulos, row, c[1])},
                           Row{flag(modulos, row, c[2]), flag(modulos, row, c[3]), flag(modulos, row, c[4]),
                               flag(modulos, row, c[5]), flag(modulos, row, c[6])});
    }
    const PgResult recursos = pgExec(db, fSQLPermRecursos(u.m_userId));
    const int r[] = {recursos.columnIndex(QStringLiteral("ID_Menu")), recursos.columnIndex(QStringLiteral("ID_Modulo")),
                     recursos.columnIndex(QStringLiteral("ID_Recurso")), recursos.columnIndex(QStringLiteral("CA")),
                     recursos.columnIndex(QStringLiteral("Consultar")), recursos.columnIndex(QStringLiteral("Alterar")),
                     recursos.columnIndex(QStringLiteral("Incluir")), recursos.columnIndex(QStringLiteral("Excluir"))};
    for (int row = 0; row < recursos.rowCount(); ++row) {
        if (recursos.isNull(row, r[0]) || recursos.isNull(row, r[1]) || recursos.isNull(row, r[2]))
            continue;
        u.m_resources.insert({flag(recursos, row, r[0]), flag(recursos, row, r[1]), flag(recursos, row, r[2])},
                             Row{flag(recursos, row, r[3]), flag(recursos, row, r[4]), flag(recursos, row, r[5]),
                                 flag(recursos, row, r[6]), flag(recursos, row, r[7])});
    }
    const PgResult grupos = pgExec(db, QStringLiteral("SELECT ID_Menu, ID_Modulo FROM Vemo_Modulos"));
    for (int row = 0; row < grupos.rowCount(); ++row)
        u.m_groups[flag(grupos, row, 1)].append(flag(grupos, row, 0));
    return u;
}

bool UserRights::current(int userId) const
{
    return userId == m_userId && m_generation == rightsGeneration()
        && std::chrono::steady_clock::now() - m_read < std::chrono::seconds(kRightsMaxAgeSeconds);
}

DireitosLinha UserRights::linha(const Row* r)
{
    if (!r)
        return fLinhaDireitos(false, nullptr);
    const DireitosLinha d{true, r->CA, r->Consultar, r->Alterar, r->Incluir, r->Excluir};
    return fLinhaDireitos(false, &d);
}

bool UserRights::may(int menu, int module, int operation) const
{
    if (supervisor())
        return true;
    const auto menuRow = m_menus.constFind(menu);
    const auto moduleRow = m_modules.constFind({menu, module});
    return fAvaliaPermissao(nivModulo, operation, linha(menuRow == m_menus.constEnd() ? nullptr : &*menuRow),
                            linha(moduleRow == m_modules.constEnd() ? nullptr : &*moduleRow),
                            DireitosLinha{});
}

bool UserRights::mayResource(int menu, int module, int resource, int operation) const
{
    if (supervisor())
        return true;
    const auto moduleRow = m_modules.constFind({menu, module});
    const auto resourceRow = m_resources.constFind(QList<int>{menu, module, resource});
    return fAvaliaPermissao(nivRecurso, operation, DireitosLinha{},
                            linha(moduleRow == m_modules.constEnd() ? nullptr : &*moduleRow),
                            linha(resourceRow == m_resources.constEnd() ? nullptr : &*resourceRow));
}

bool UserRights::holds(int menu, int module, int resource, int flag) const
{
    if (supervisor())
        return true;
    const Row* r = nullptr;
    if (module == 0) {
        const auto it = m_menus.constFind(menu);
        r = it == m_menus.constEnd() ? nullptr : &*it;
    } else if (resource == 0) {
        const auto it = m_modules.constFind({menu, module});
        r = it == m_modules.constEnd() ? nullptr : &*it;
    } else {
        const auto it = m_resources.constFind(QList<int>{menu, module, resource});
        r = it == m_resources.constEnd() ? nullptr : &*it;
    }
    if (!r)
        return false;
    const int flags[] = {r->CA, r->Consultar, r->Alterar, r->Incluir, r->Excluir};
    return flag >= 0 && flag < 5 && flags[flag] == 0;
}

UserRights::Recusa UserRights::recusa(const QList<int>& modules, int operation) const
{
    // The keys the modules stand for: a module of no group answers to the
    // modules that open it.
    QList<QPair<int, int>> chaves;
    for (const int m : modules) {
        const QList<int> abridores = m_groups.contains(m) ? QList<int>{m} : fModulosDoAbridor(m);
        for (const int a : abridores) {
            for (const int menu : m_groups.value(a))
                chaves.append({menu, a});
        }
    }
    if (chaves.isEmpty())
        return {};
    const auto entra = [this](int menu) {
        const auto it = m_menus.constFind(menu);
        return it != m_menus.constEnd() && it->CA == 0;
    };
    QPair<int, int> chave = chaves.first();
    for (const QPair<int, int>& c : chaves) {
        if (entra(c.first)) {
            chave = c;
            break;
        }
    }
    return recusaModulo(chave.first, chave.second, operation);
}

UserRights::Recusa UserRights::recusaModulo(int menu, int module, int operation) const
{
    const auto menuRow = m_menus.constFind(menu);
    const auto moduleRow = m_modules.constFind({menu, module});
    return {menu, module, 0,
            fDireitoFaltante(nivModulo, operation, linha(menuRow == m_menus.constEnd() ? nullptr : &*menuRow),
                             linha(moduleRow == m_modules.constEnd() ? nullptr : &*moduleRow), DireitosLinha{})};
}

UserRights::Recusa UserRights::recusaRecurso(int menu, int module, int resource, int operation) const
{
    const auto menuRow = m_menus.constFind(menu);
    const auto moduleRow = m_modules.constFind({menu, module});
    const auto resourceRow = m_resources.constFind(QList<int>{menu, module, resource});
    return {menu, module, resource,
            fDireitoFaltante(nivRecurso, operation, linha(menuRow == m_menus.constEnd() ? nullptr : &*menuRow),
                             linha(moduleRow == m_modules.constEnd() ? nullptr : &*moduleRow),
                             linha(resourceRow == m_resources.constEnd() ? nullptr : &*resourceRow))};
}

bool UserRights::may(int module, int operation)
{
    if (supervisor())
        return true;
    auto kept = m_judged.constFind(module);
    if (kept == m_judged.constEnd()) {
        unsigned judged = 1u;
        // A module of no menu group answers to the modules that open it
        // (judged first: the hash may grow meanwhile).
        const QList<int> abridores = m_groups.contains(module) ? QList<int>() : fModulosDoAbridor(module);
        const QList<int> groups = m_groups.value(module, QList<int>{0});
        for (const int op : {opConsultar, opAlterar, opIncluir, opExcluir, opAcesso}) {
            bool allowed = false;
            for (const int abridor : abridores)
                allowed = allowed || may(abridor, op);
            for (const int menu : groups) {
                if (abridores.isEmpty() && !allowed)
                    allowed = may(menu, module, op);
            }
            if (allowed)
                judged |= 1u << op;
        }
        kept = m_judged.insert(module, judged);
    }
    return *kept & (1u << operation);
}

UserRights& userRights(Session& s)
{
    std::unique_ptr<UserRights>& kept = s.rightsCache();
    if (!kept || !kept->current(s.user().id))
        kept = std::make_unique<UserRights>(UserRights::read(s));
    return *kept;
}

bool fPermissaoServidor(Session& s, int iMenu, int iModulo, int iOperacao)
{
    if (s.user().id == 0)
        return s.user().kind == 1;
    return userRights(s).may(iMenu, iModulo, iOperacao);
}

bool fPermissaoRecursoServidor(Session& s, int iMenu, int iModulo, int iRecurso, int iOperacao)
{
    if (s.user().id == 0)
        return s.user().kind == 1;
    return userRights(s).mayResource(iMenu, iModulo, iRecurso, iOperacao);
}

namespace {

// The refusal naming the right the user lacks.
QString fMsgRecusa(Session& s, const UserRights::Recusa& r)
{
    if (r.menu == 0)
        return fMsgSemPermissao();
    const PgResult nomes =
        pgExec(s.connection(DbRole::Reader), fSQLNomesDireito(QStringLiteral("$1"), QStringLiteral("$2"), QStringLiteral("$3")),
               {r.menu, r.modulo, r.recurso});
    if (nomes.rowCount() == 0)
        return fMsgSemPermissao();
    const auto texto = [&](int c) { return nomes.isNull(0, c) ? QString() : nomes.text(0, c); };
    const auto um = [&](int c) { return !nomes.isNull(0, c) && nomes.value(0, c).toInt() == 1; };
    return fMsgDireitoFaltante(NomesDireito{texto(0), texto(1), texto(3), um(2), um(4)}, r.falta);
}

} // namespace

QString fMsgRecusaModulos(Session& s, const QList<int>& modules, int operation)
{
    if (s.user().id == 0)
        return fMsgSemPermissao();
    return fMsgRecusa(s, userRights(s).recusa(modules, operation));
}

QString fMsgRecusaRecurso(Session& s, int iMenu, int iModulo, int iRecurso, int iOperacao)
{
    if (s.user().id == 0)
        return fMsgSemPermissao();
    return fMsgRecusa(s, userRights(s).recusaRecurso(iMenu, iModulo, iRecurso, iOperacao));
}

void checkResourceRights(Session& s, int iMenu, int iModulo, int iRecurso, int iOperacao)
{
    if (!fPermissaoRecursoServidor(s, iMenu, iModulo, iRecurso, iOperacao))
        raiseUserMessage(fMsgRecusaRecurso(s, iMenu, iModulo, iRecurso, iOperacao));
}

void checkRight(Session& s, int iMenu, int iModulo, int iOperacao)
{
    if (fPermissaoServidor(s, iMenu, iModulo, iOperacao))
        return;
    if (s.user().id == 0)
        raiseUserMessage(fMsgSemPermissao());
    raiseUserMessage(fMsgRecusa(s, userRights(s).recusaModulo(iMenu, iModulo, iOperacao)));
}

bool fPermissaoModulos(Session& s, const QList<int>& modules, int operation)
{
    if (s.user().id == 0 && s.user().kind == 1)
        return true;
    UserRights& rights = userRights(s);
    for (const int modulo : modules) {
        if (rights.may(modulo, operation))
            return true;
    }
    return false;
}

void checkCompanyAccess(Session& s, const QList<qint64>& companies)
{
    if (!s.registry().userLoginRequired())
        return;
    QList<qint64> named;
    for (const qint64 c : companies) {
        if (c > 0 && !named.contains(c))
            named.append(c);
    }
    if (named.isEmpty())
        return;
    QList<qint64> reached;
    if (s.user().id != 0) {
        QStringList ids;
        for (const qint64 c : named)
            ids.append(QString::number(c));
        const QString ue = QStringLiteral("UE");
        const PgResult r = pgExec(s.connection(DbRole::Reader),
                                  QStringLiteral("SELECT UE.ID_Empresa FROM Usu_Empresas UE WHERE UE.ID_Usuario = $1"
                                                 " AND UE.ID_Empresa = ANY (CAST($2 AS integer[])) AND ")
                                      + fSQLEmpresaLogon(ue) + QStringLiteral(" AND NOT ")
                                      + fSQLEmpresaLogonBloqueada(ue),
                                  {s.user().id, u'{' + ids.join(u',') + u'}'});
        for (int row = 0; row < r.rowCount(); ++row)
            reached.append(r.value(row, 0).toLongLong());
    }
    for (const qint64 c : named) {
        if (!reached.contains(c))
            raiseUserMessage(QStringLiteral("Você não está habilitado(a) na empresa %1 e não pode acessar os seus dados."
                                            " Peça ao supervisor que libere a empresa no seu cadastro de usuário"
                                            " (Empresas logon).")
                                 .arg(c));
    }
}

void checkModuleRights(Session& s, const QList<int>& modules, const QSet<int>& operations)
{
    for (const int op : operations) {
        if (!fPermissaoModulos(s, modules, op))
            raiseUserMessage(fMsgRecusaModulos(s, modules, op));
    }
}

} // namespace vemo::server
