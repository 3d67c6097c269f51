#include "DetalhesAtendimento.h"

#include "ComandosAtendimento.h"

#include "server/core/LinhaDelta.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/Direitos.h"

namespace vemo::server {

namespace {

constexpr int kMenuAtendimentos = 4;
constexpr int kModuloAtendimentos = 320;

int operacaoDaLinha(const DeltaRow& row)
{
    switch (row.state) {
    case RowState::Inserted:
        return opIncluir;
    case RowState::Deleted:
        return opExcluir;
    default:
        return opAlterar;
    }
}

// The row's own value of the column, before and after the change, through
// the lock.
void pTrava(Session& s, const LinhaDelta& l, const char* sCampo, Trava trava)
{
    if (!l.tem(sCampo))
        return;
    trava(s, l.chave(sCampo));
    if (l.estado() == RowState::Modified && l.alterado(sCampo))
        trava(s, l.valor(sCampo));
}

} // namespace

const QStringList kTextosQuestionario = {QStringLiteral("DscPergGrupo"), QStringLiteral("DscPerAnamnese")};

QString questionario(const char* tabela, const char* chave, const char* chave2)
{
    QString condicao = QStringLiteral("Q.%1 = :%1").arg(QString::fromLatin1(chave));
    if (chave2)
        condicao += QStringLiteral(" AND Q.%1 = :%1").arg(QString::fromLatin1(chave2));
    return QStringLiteral("SELECT Q.*, PG.Descricao AS DscPergGrupo, PA.Descricao AS DscPerAnamnese FROM %1 Q"
                          " LEFT JOIN Perg_Grupos PG ON PG.ID_PergGrupo = Q.ID_PergGrupo"
                          " LEFT JOIN Perg_Anamnese PA ON PA.ID_Pergunta = Q.ID_Pergunta"
                          " WHERE %2 ORDER BY Q.Pos_Grup NULLS LAST, Q.ID_PergGrupo, Q.Pos_Perg NULLS LAST,"
                          " Q.ID_Pergunta")
        .arg(QString::fromLatin1(tabela), condicao);
}

ProviderDef detalheAtendimento(const char* nome, const char* tabela, const QString& statement, QStringList chaves,
                               const char* sCampo, Trava trava)
{
    if (!trava)
        trava = pRecusaAtendimentoLiberado;
    ProviderDef p = detailProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela), statement, std::move(chaves),
                                   kModuloAtendimentos);
    p.applyOperation = opAlterar;
    p.beforeUpdateRow = [sCampo, trava](Session& s, const QVariant&, const Delta& delta, DeltaRow& row) {
        pTrava(s, LinhaDelta(delta, row), sCampo, trava);
    };
    return p;
}

ProviderDef listaComRecurso(const char* nome, const char* tabela, const QString& statement, QStringList chaves,
                            int iRecurso, BeforeUpdateRow regra, int iOperacao)
{
    ProviderDef p = detalheAtendimento(nome, tabela, statement, std::move(chaves));
    p.beforeUpdateRow = [iRecurso, regra, iOperacao, trava = p.beforeUpdateRow](
                            Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row) {
        if (s.registry().userLoginRequired())
            checkResourceRights(s, kMenuAtendimentos, kModuloAtendimentos, iRecurso,
                                iOperacao >= 0 ? iOperacao : operacaoDaLinha(row));
        if (regra)
            regra(s, ownerData, delta, row);
        trava(s, ownerData, delta, row);
    };
    return p;
}

} // namespace vemo::server
