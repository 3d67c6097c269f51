#include "UConvocacaoImpressao.h"

#include "UAtendImpressoesRegras.h"
#include "UConvocacaoImpressaoRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UPacotes.h"

#include "packages/clinical/UQR_FAudio.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/packages/PackageForm.h"
#include "platform/report/Report.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"

#include <QScopeGuard>

namespace vemo {

using namespace clinic;

namespace {

// The questionnaire of the company's physical-exam anamnesis configuration,
// its periodic groups and questions in their order.
QString fSQLQuestionarioExFisico()
{
    return QStringLiteral(
        "SELECT G.ID_PergGrupo, PG.Descricao AS Dsc_PergGrupo, I.ID_Pergunta, P.Descricao AS Dsc_Pergunta,"
        " PG.Sexo AS SexoPG, P.Sexo AS SexoP, G.Posicao AS Pos_Grup, I.Posicao AS Pos_Perg"
        " FROM Cfg_AnamItens I"
        " INNER JOIN Cfg_AnamGrupos G ON G.ID_AnamCFG = I.ID_AnamCFG AND G.ID_PergGrupo = I.ID_PergGrupo"
        " INNER JOIN Perg_Grupos PG ON PG.ID_PergGrupo = G.ID_PergGrupo"
        " INNER JOIN Perg_Anamnese P ON P.ID_Pergunta = I.ID_Pergunta"
        " WHERE G.ID_AnamCFG = :ID_AnamCFG AND G.Periodico = 0 AND I.Periodico = 0"
        " ORDER BY G.Posicao, I.Posicao");
}

// The audiometry form, linked into the program: one blank form per
// employee due for the audiometry.
void pImprimeAudiometria(const QString& sParametros, ClientDataSet& CdsConvocacao)
{
    packs::TQRFrm_FAudio ficha;
    SetTag(&ficha, 1);
    SetHint(&ficha, sParametros);
    pInjetaConvocacao(ficha, *ficha.QuickRep1, icAudio, CdsConvocacao.Data());
    SetTag(ficha.QuickRep1, ficha.QuickRep1->Prepare());
    ficha.QuickRep1->Preview();
}

} // namespace

void pImprimeConvocacao(const ImpressaoConvocacao& Opcoes, ClientDataSet& CdsConvocacao,
                        ClientDataSet& CdsExFisicoConv)
{
    const int item = Opcoes.iItem;
    if (item <= icListagem || item > icExFisico)
        return;
    // The rows in the order the convocation wrote them; no filter left
    // behind, whatever happens.
    CdsConvocacao.SetIndexFieldNames({});
    const auto semFiltro = qScopeGuard([&CdsConvocacao] {
        CdsConvocacao.SetFiltered(false);
        CdsConvocacao.SetFilter({});
    });
    // The logged company's settings.
    ClientDataSet* empresa = DM1 ? DM1->CdsEmpConn : nullptr;
    const QString parametros = fParametrosConvocacao(Opcoes, fInteiroCampo(empresa, "ID_Empresa", 0));

    if (item == icAudio) {
        pImprimeAudiometria(parametros, CdsConvocacao);
        return;
    }

    if (item == icExFisico) {
        CdsExFisicoConv.Active() ? CdsExFisicoConv.EmptyDataSet() : CdsExFisicoConv.CreateDataSet();
        ClientDataSet* questionario = DM1->CdsTmp;
        pRetornaDataSetServer(questionario, fSQLQuestionarioExFisico(),
                              {{QStringLiteral("ID_AnamCFG"), fInteiroCampo(empresa, "ID_AnamExFisico", 0)}});
        pMontaExFisicoConv(CdsConvocacao, *questionario, CdsExFisicoConv);
    }

    const char* campoFormulario = item == icASO ? "ID_FrmASO" : "ID_FrmProntuario";
    const QString pacote =
        fPacoteConvocacao(item, fInteiroCampo(empresa, campoFormulario, 1), [](int iSlot, int iFormulario) {
            return fRetornaCampo(fSQLPacoteConfigurado(), QStringLiteral("Nome_Pack"),
                                 {{QStringLiteral("ID_Pack"), iSlot}, {QStringLiteral("ID_Form"), iFormulario}});
        });
    ClientDataSet& linhas = item == icExFisico ? CdsExFisicoConv : CdsConvocacao;
    const auto executa = [&] {
        pExecutaPacote(pacote, fClasseConvocacao(item), QStringLiteral("QuickRep1"), parametros, mpPreview, 1,
                       [&](PackageForm& Form, ReportBase& Relatorio) {
                           pInjetaConvocacao(Form, Relatorio, item, linhas.Data());
                       });
    };
    if (item == icExFisico) {
        executa();
        return;
    }
    try {
        executa();
    } catch (const AbortException&) {
        throw;
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Não foi possível criar o Formulário!"));
    }
}

} // namespace vemo
