#include "UCadContatos.h"

#include "core/UDM1.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBMemo.h"

namespace vemo {

TFrmCadContatos::TFrmCadContatos(QWidget* parent) : TFrmCadPessoaFisica(116, "Contato", DM1->DMContatos, parent)
{
    setObjectName(QStringLiteral("FrmCadContatos"));
    SetCaption(QStringLiteral("Vemo® q5 - Contatos"));

    PaginaCadastro dados(PanelDados, GradeDados);
    pCriaIdentificacao(dados, 0, QStringLiteral("NIT  (PIS/PASEP)"));
    CmbSexo = dados.campo<DBIndexComboBox>("LbSexo", QStringLiteral("Sexo"), "CmbSexo", DsPess_Fisica, "Sexo", 2, 2);
    CmbSexo->addItems({QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    DtpDta_Nascimento = dados.campo<DBDataPicker>("LbDta_Nascimento", QStringLiteral("Data Nascimento"),
                                                  "DtpDta_Nascimento", DsPess_Fisica, "Dta_Nascimento", 2, 3);
    pCriaEndereco(dados, 3);
    pCriaContato(dados, 6);
    DBCkbMailing = dados.caixa("DBCkbMailing", QStringLiteral("Desejo Receber Ofertas da Empresa (Mailing)"),
                               DsPess_Fisica, "Mailing", 7, 0, 2);
    DBMemoObs = dados.campo<DBMemo>("LbObs", QStringLiteral("Observação"), "DBMemoObs", DsPess_Obs, "Obs", 8, 0, 4);
    resize(820, 600);
}

void TFrmCadContatos::pAntesConfirmar()
{
    // An observation emptied is deleted rather than saved blank.
    if (CdsPess_Obs->Active() && CdsPess_Obs->IsEditing()
        && CdsPess_Obs->FieldByName(QStringLiteral("Obs"))->AsString().trimmed().isEmpty()) {
        const bool novo = CdsPess_Obs->State() == DataSetState::Insert;
        CdsPess_Obs->Cancel();
        if (!novo && !CdsPess_Obs->IsEmpty())
            CdsPess_Obs->Delete();
    }
}

} // namespace vemo

#include "moc_UCadContatos.cpp"
