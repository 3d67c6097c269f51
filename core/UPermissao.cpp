#include "UPermissao.h"

#include "UDM1.h"
#include "UFuncoes.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DireitoFaltante.h"
#include "platform/data/Errors.h"
#include "platform/ui/Messages.h"

namespace vemo {

namespace {

// A value of the logged user's row; 0 when no one is logged.
int usuarioLogado(const char* campo)
{
    const ClientDataSet* usu = DM1->CdsUsuConn;
    const Field* f = usu->Active() ? usu->FindField(QLatin1String(campo)) : nullptr;
    return f ? f->AsInteger() : 0;
}

// Fills the cache for the user unless it holds that user already, then
// moves to the row of the key (the key's leading fields are the index's).
// Returns the row's flags; not present when the cache holds other rows but
// not that one.
DireitosLinha linha(ClientDataSet* cache, const QString& sql, const QString& indice, int usuario,
                    const QVariantList& chave)
{
    if (!cache->Active() || cache->Tag() != usuario) {
        pRetornaDataSetServer(cache, sql);
        cache->SetIndexFieldNames(indice);
        cache->SetTag(usuario);
    }
    const QStringList campos = indice.split(u';');
    auto naChave = [&] {
        if (cache->IsEmpty())
            return false;
        for (int i = 0; i < campos.size(); ++i) {
            const Field* f = cache->FieldByName(campos[i]);
            if (f->IsNull() || f->AsInteger() != chave[i].toInt())
                return false;
        }
        return true;
    };
    if (!cache->IsEmpty() && !naChave() && !cache->FindKey(chave))
        return fLinhaDireitos(false, nullptr);
    auto flag = [&](const char* nome) {
        const Field* f = cache->FindField(QLatin1String(nome));
        return f ? f->AsInteger() : 0;
    };
    DireitosLinha d;
    if (!cache->IsEmpty()) {
        d.presente = true;
        d.CA = flag("CA");
        d.Consultar = flag("Consultar");
        d.Alterar = flag("Alterar");
        d.Incluir = flag("Incluir");
        d.Excluir = flag("Excluir");
    }
    return fLinhaDireitos(cache->IsEmpty(), &d);
}

// The refusal naming the right missing as the rights editor shows it: its
// menu group, its row and its box. Without the names (a key the reference
// tables do not list, a failed read) the refusal stays the plain one.
QString fMsgPermissaoNegada(qint16 iMenu, qint16 iModulo, qint16 iRecurso, const DireitoFaltante& falta)
{
    ClientDataSet nomes;
    try {
        pRetornaDataSetServer(&nomes,
                              fSQLNomesDireito(QStringLiteral(":ID_Menu"), QStringLiteral(":ID_Modulo"),
                                               QStringLiteral(":ID_Recurso")),
                              {{QStringLiteral("ID_Menu"), iMenu},
                               {QStringLiteral("ID_Modulo"), iModulo},
                               {QStringLiteral("ID_Recurso"), iRecurso}});
    } catch (const AbortException&) {
        throw;
    } catch (const Exception&) {
        return fMsgSemPermissao();
    }
    if (nomes.IsEmpty())
        return fMsgSemPermissao();
    auto texto = [&](const char* campo) { return nomes.FieldByName(QLatin1String(campo))->AsString(); };
    auto um = [&](const char* campo) { return nomes.FieldByName(QLatin1String(campo))->AsInteger() == 1; };
    const NomesDireito n{texto("Dsc_Menu"), texto("Dsc_Modulo"), texto("Dsc_Recurso"), um("Hab_Modulo"),
                         um("Hab_Recurso")};
    return fMsgDireitoFaltante(n, falta);
}

} // namespace

namespace {

// The logged user's rows of the key, each cache filled when needed.
struct LinhasDireito {
    DireitosLinha M, Mo, R;
};

LinhasDireito fLinhasDireito(qint16 iMenu, qint16 iModulo, qint16 iRecurso, qint16 iNivel)
{
    const int usuario = usuarioLogado("ID_Usuario");
    LinhasDireito l;
    l.M = linha(DM1->CdsUsu_Menus, fSQLPermMenus(usuario), QStringLiteral("ID_Menu"), usuario, {iMenu});
    if (iNivel > nivMenu)
        l.Mo = linha(DM1->CdsUsu_Modulos, fSQLPermModulos(usuario), QStringLiteral("ID_Menu;ID_Modulo"), usuario,
                     {iMenu, iModulo});
    if (iNivel > nivModulo)
        l.R = linha(DM1->CdsUsu_Recursos, fSQLPermRecursos(usuario), QStringLiteral("ID_Menu;ID_Modulo;ID_Recurso"),
                    usuario, {iMenu, iModulo, iRecurso});
    return l;
}

} // namespace

bool fPermissao(qint16 iMenu, qint16 iModulo, qint16 iRecurso, qint16 iNivel, qint16 iOperacao, bool bMensagem,
                bool bAbort)
{
    const LinhasDireito l = fLinhasDireito(iMenu, iModulo, iRecurso, iNivel);
    if (usuarioLogado("Tipo_Usuario") == 1)
        return true;
    if (fAvaliaPermissao(iNivel, iOperacao, l.M, l.Mo, l.R))
        return true;
    if (bMensagem)
        MsgBox(fMsgPermissaoNegada(iMenu, iModulo, iRecurso, fDireitoFaltante(iNivel, iOperacao, l.M, l.Mo, l.R)));
    if (bAbort)
        Abort();
    return false;
}

QString fMsgPermissao(qint16 iMenu, qint16 iModulo, qint16 iRecurso, qint16 iNivel, qint16 iOperacao)
{
    const LinhasDireito l = fLinhasDireito(iMenu, iModulo, iRecurso, iNivel);
    return fMsgPermissaoNegada(iMenu, iModulo, iRecurso, fDireitoFaltante(iNivel, iOperacao, l.M, l.Mo, l.R));
}

} // namespace vemo
