#include "UConvocacaoImpressaoRegras.h"

#include "UConvocacaoImpressao.h"

#include "core/UConvocacaoCampos.h"

#include "core/UFuncoes.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"

#include <QScopeGuard>

namespace vemo::clinic {

namespace {

const QString kSelecionados = QStringLiteral("Selecao = 0 AND indOcupacao = 0");

QString campo(const QString& sValor)
{
    return sValor + u';';
}

} // namespace

QString fParametrosConvocacao(const ImpressaoConvocacao& Opcoes, int iEmpresa)
{
    const QString site = campo(QString::number(Opcoes.iMapRisco));
    const QString medico = campo(QString::number(Opcoes.iMedico > 0 ? Opcoes.iMedico : 0));
    switch (Opcoes.iItem) {
    case icASO:
        return site + medico
               + campo(Opcoes.dtExame.isValid() ? Opcoes.dtExame.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    case icProntuario:
    case icAudioAnamnese:
    case icAcuidade:
        return site;
    case icAudio:
        return campo(QString::number(iEmpresa));
    case icExFisico:
        return site + medico;
    default:
        return {};
    }
}

QString fClasseConvocacao(int iItem)
{
    switch (iItem) {
    case icASO:
        return QStringLiteral("TQRFrm_ASO");
    case icProntuario:
        return QStringLiteral("TQRFrm_Prontuario");
    case icAudio:
        return QStringLiteral("TQRFrm_FAudio");
    case icAudioAnamnese:
        return QStringLiteral("TQRFrm_FAudioAnamnese");
    case icAcuidade:
        return QStringLiteral("TQRFrm_FAcuidade");
    case icExFisico:
        return QStringLiteral("TQRFrm_ExFisico");
    default:
        return {};
    }
}

QString fDadosConvocacao(int iItem)
{
    if (iItem == icExFisico)
        return QStringLiteral("CdsExFisicoConv");
    return iItem > icListagem && iItem < icExFisico ? QStringLiteral("CdsConvocacao") : QString();
}

QString fFiltroConvocacao(int iItem)
{
    switch (iItem) {
    case icASO:
    case icProntuario:
        // Employees on leave get no ASO and no record.
        return kSelecionados + QStringLiteral(" AND Status = 0");
    case icAudio:
    case icAudioAnamnese:
    case icAcuidade:
        return kSelecionados;
    default:
        return {};
    }
}

void pInjetaConvocacao(QObject& Form, ReportBase& Relatorio, int iItem, const DataPacket& Linhas)
{
    auto* destino = Form.findChild<ClientDataSet*>(fDadosConvocacao(iItem));
    auto* relatorio = qobject_cast<Report*>(&Relatorio);
    if (!destino || !relatorio)
        throw PlatformError(QStringLiteral("EInvalidCast"), QStringLiteral("Invalid class typecast"));
    destino->SetData(Linhas);
    const QString filtro = fFiltroConvocacao(iItem);
    if (!filtro.isEmpty()) {
        destino->SetFilter(filtro);
        destino->SetFiltered(true);
    }
    relatorio->SetDataSet(destino);
}

int fSlotPacoteConvocacao(int iItem)
{
    return iItem == icASO ? 37 : iItem == icProntuario ? 31 : 0;
}

QString fPacoteConvocacao(int iItem, int iFormulario, const std::function<QString(int, int)>& fLeNome)
{
    switch (iItem) {
    case icASO:
    case icProntuario:
        if (iFormulario < 2)
            return iItem == icASO ? QStringLiteral("rpt_aso.bpl") : QStringLiteral("rpt_medical_record.bpl");
        return fLeNome(fSlotPacoteConvocacao(iItem), iFormulario).trimmed() + QStringLiteral(".bpl");
    case icAudioAnamnese:
        return QStringLiteral("rpt_audiometry_anamnesis.bpl");
    case icAcuidade:
        return QStringLiteral("rpt_visual_acuity.bpl");
    case icExFisico:
        return QStringLiteral("rpt_physical_exam.bpl");
    default:
        return {};
    }
}

void pMontaExFisicoConv(ClientDataSet& CdsConvocacao, ClientDataSet& Questionario, ClientDataSet& CdsExFisicoConv)
{
    ClientDataSet& c = CdsConvocacao;
    ClientDataSet& q = Questionario;
    if (CdsExFisicoConv.Active())
        CdsExFisicoConv.EmptyDataSet();
    else
        CdsExFisicoConv.CreateDataSet();
    c.SetFilter(kSelecionados);
    c.SetFiltered(true);
    c.DisableControls();
    const auto restaura = qScopeGuard([&] {
        c.EnableControls();
        c.SetFiltered(false);
        c.SetFilter({});
        if (q.Active())
            q.EmptyDataSet();
        q.Close();
    });
    // The rows of one employee at one site side by side.
    if (c.IndexFieldNames() != QLatin1String(kIndiceConvocacao))
        c.SetIndexFieldNames(QString::fromLatin1(kIndiceConvocacao));
    c.First();

    const auto valor = [](ClientDataSet& d, const char* sCampo) { return d.FieldByName(QLatin1String(sCampo))->Value(); };
    const auto funcionario = [&] {
        CdsExFisicoConv.Append();
        for (const char* f : {"ID_Funcionario", "Nome_Funcionario", "CPF", "Dta_Nascimento", "RG", "Dsc_Cargo",
                              "Cod_Cargo", "Dsc_Amb", "codAmb"})
            CdsExFisicoConv.FieldByName(QLatin1String(f))->SetValue(valor(c, f));
        CdsExFisicoConv.FieldByName(QStringLiteral("SEXO"))->SetValue(valor(c, "Dsc_Sexo"));
    };
    const auto cabe = [](const QVariant& sexoQuestao, const QVariant& sexo) {
        const int s = sexoQuestao.isNull() ? 2 : sexoQuestao.toInt();
        return s == 2 || (!sexo.isNull() && s == sexo.toInt());
    };

    QVariantList anterior;
    for (; !c.Eof(); c.Next()) {
        const QVariantList chave{valor(c, "ID_Cliente"), valor(c, "ID_Local"), valor(c, "ID_Funcionario")};
        if (chave == anterior)
            continue;
        anterior = chave;
        if (q.IsEmpty()) {
            funcionario();
            CdsExFisicoConv.Post();
            continue;
        }
        const QVariant sexo = valor(c, "Sexo");
        for (q.First(); !q.Eof(); q.Next()) {
            if (!cabe(valor(q, "SexoPG"), sexo) || !cabe(valor(q, "SexoP"), sexo))
                continue;
            funcionario();
            for (const auto& [destino, origem] :
                 {std::pair{"ID_Pergunta", "ID_Pergunta"}, std::pair{"PERGUNTA", "Dsc_Pergunta"},
                  std::pair{"ID_PergGrupo", "ID_PergGrupo"}, std::pair{"GRUPO", "Dsc_PergGrupo"},
                  std::pair{"Pos_Grup", "Pos_Grup"}, std::pair{"Pos_Perg", "Pos_Perg"}})
                CdsExFisicoConv.FieldByName(QLatin1String(destino))->SetValue(valor(q, origem));
            CdsExFisicoConv.Post();
        }
    }
}

} // namespace vemo::clinic
