#include "UCadBanc_Ocorrencias.h"

#include "UFinanceiroRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"

#include <QGridLayout>

namespace vemo {

using namespace finance;

TFrmCadBanc_Ocorrencias::TFrmCadBanc_Ocorrencias(QWidget* parent)
    : TFrmLinhaCadastro("FrmCadBanc_Ocorrencias", fCaptionOcorrencia(1), parent)
{
    DsOcorrencia = DsLinha;
    QWidget* dados = PanelDados;
    QGridLayout* g = GradeDados;
    g->setHorizontalSpacing(8);
    DataSource* ds = DsOcorrencia;
    DBEdID_BancOcorrencia = fCampoGrade<DBEdit>(dados, g, "LbID_BancOcorrencia", QStringLiteral("ID"),
                                                "DBEdID_BancOcorrencia", ds, "ID_BancOcorrencia", 0, 0);
    DBEdID_BancOcorrencia->setReadOnly(true);
    SetReadOnlyLook(DBEdID_BancOcorrencia, true);
    DBEdCod_Ocorrencia = fCampoGrade<DBEdit>(dados, g, "LbCod_Ocorrencia", QStringLiteral("Código Ocorrência"),
                                             "DBEdCod_Ocorrencia", ds, "Cod_Ocorrencia", 0, 1);
    DBEdCod_Comando = fCampoGrade<DBEdit>(dados, g, "LbCod_Comando", QStringLiteral("Código Comando"),
                                          "DBEdCod_Comando", ds, "Cod_Comando", 0, 2);
    DBEdDescricao = fCampoGrade<DBEdit>(dados, g, "LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", ds,
                                        "Descricao", 1, 0, 3);
    CmbTipo_Operacao = fCampoGrade<DBIndexComboBox>(dados, g, "LbTipo_Operacao", QStringLiteral("Tipo da Operação"),
                                                    "CmbTipo_Operacao", ds, "Tipo_Operacao", 2, 0, 2);
    CmbTipo_Operacao->addItems(fItensTipoOperacao());
    DBCkbStatus = MakeNamed<DBCheckBox>(dados, "DBCkbStatus");
    DBCkbStatus->setText(QStringLiteral("Desativado"));
    DBCkbStatus->setDataSource(ds);
    DBCkbStatus->setDataField(QStringLiteral("Status"));
    DBCkbStatus->SetReversed(true);
    g->addWidget(DBCkbStatus, 5, 2);
    g->setColumnStretch(2, 1);
    g->setRowStretch(6, 1);
    resize(600, 230);
}

ClientDataSet* TFrmCadBanc_Ocorrencias::Ocorrencia() const
{
    return Linha();
}

bool TFrmCadBanc_Ocorrencias::Gravado() const
{
    return Tag(this) == 1;
}

void TFrmCadBanc_Ocorrencias::FormShow()
{
    CursorEspera espera;
    SetCaption(fCaptionOcorrencia(Tipo));
    ClientDataSet* ds = Ocorrencia();
    if (ds->IsEditing()) {
        ds->FieldByName(QStringLiteral("Tipo_Ocorrencia"))->SetAsInteger(Tipo);
        ds->FieldByName(QStringLiteral("Tipo_Operacao"))->SetAsInteger(1);
        ds->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        ds->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        SetCaption(Caption() + fSufixoNovoRegistro());
    } else {
        SetTag(this, 1);
        pMostraAuditoria(ds, Painel.EdUsu_Cad, Painel.EdDta_Cad);
    }
    CmbTipo_Operacao->setEnabled(Tipo == 2);
    m_ocorrencia = ds->FieldByName(QStringLiteral("Cod_Ocorrencia"))->AsString().trimmed();
    m_comando = ds->FieldByName(QStringLiteral("Cod_Comando"))->AsString().trimmed();
    m_descricao = ds->FieldByName(QStringLiteral("Descricao"))->AsString().trimmed();
}

void TFrmCadBanc_Ocorrencias::pValidaLinha()
{
    ClientDataSet* ds = Ocorrencia();
    const auto texto = [ds](const char* campo) { return ds->FieldByName(QString::fromLatin1(campo))->AsString().trimmed(); };
    const QString banco = QStringLiteral("SELECT ID_BancOcorrencia FROM Banc_Ocorrencias WHERE Cod_Banco = ")
                          + QuotedStr(texto("Cod_Banco"));
    QString condicao = QStringLiteral(" AND Tipo_Ocorrencia = %1").arg(Tipo);
    const bool codigos = texto("Cod_Ocorrencia") != m_ocorrencia || texto("Cod_Comando") != m_comando;
    if (codigos && !texto("Cod_Comando").isEmpty())
        condicao += QStringLiteral(" AND Cod_Comando = ") + QuotedStr(texto("Cod_Comando"));
    if (codigos)
        fExisteServer(banco + condicao + QStringLiteral(" AND Cod_Ocorrencia = ") + QuotedStr(texto("Cod_Ocorrencia")),
                      QStringLiteral("ID_BancOcorrencia"),
                      QStringLiteral("Código ocorrência/comando já está cadastrado para o ID"));
    if (texto("Descricao") != m_descricao)
        fExisteServer(banco + condicao + QStringLiteral(" AND Descricao = ") + QuotedStr(texto("Descricao")),
                      QStringLiteral("ID_BancOcorrencia"), QStringLiteral("Descrição já está cadastrado para o ID"));
    if (!Gravado() && ds->FieldByName(QStringLiteral("ID_BancOcorrencia"))->IsNull())
        ds->FieldByName(QStringLiteral("ID_BancOcorrencia"))
            ->SetAsInteger(fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_BancOcorrencia")));
}

} // namespace vemo

#include "moc_UCadBanc_Ocorrencias.cpp"
