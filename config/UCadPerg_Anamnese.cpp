/*
 * Edits the questions of the anamnesis catalogue and registers the columns of their dataset. The
 * constructor binds each control to a column by name, pNovoRegistro gives a new question its
 * starting values, and RegistraCampos declares the same columns. A renamed column must therefore
 * be changed in all the places that use it. The list of sexes is shared with the question groups,
 * so both tables store the same numbers.
 */
#include "UCadPerg_Anamnese.h"

#include "UCadPerg_Grupos.h"

#include "core/UCamposModulos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBMemo.h"

namespace vemo {

TFrmCadPerg_Anamnese::TFrmCadPerg_Anamnese(QWidget* parent) : TFrmCadastro(103, parent)
{
    setObjectName(QStringLiteral("FrmCadPerg_Anamnese"));
    SetCaption(QStringLiteral("Perguntas (Patologias)"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 3);
    CmbSexo = Campo<DBIndexComboBox>("LbSexo", QStringLiteral("Sexo"), "CmbSexo", "Sexo", 1, 0);
    // Sexo holds the position in this list, so the order of the items is part of the stored data.
    CmbSexo->addItems(fItensSexo());
    // Creates one check box of the second row, bound to the form's data source; the three flags
    // differ only in name, text, column name and position.
    auto caixa = [this](const char* nome, const QString& texto, const char* campo, int coluna) {
        auto* c = Controle<DBCheckBox>(nome, 1, coluna);
        c->setText(texto);
        c->setDataSource(DsPadrao);
        c->setDataField(QString::fromLatin1(campo));
        return c;
    };
    DBCkbCronica = caixa("DBCkbCronica", QStringLiteral("Patologia Crônica"), "Cronica", 1);
    DBCkbAlerta = caixa("DBCkbAlerta", QStringLiteral("Alerta"), "Alerta", 2);
    DBCkbObrigatorio = caixa("DBCkbObrigatorio", QStringLiteral("Obrigatório"), "Obrigatorio", 3);
    DBEdRespostaSim = Campo<DBEdit>("LbRespostaSim", QStringLiteral("Resposta \"Sim\""), "DBEdRespostaSim",
                                    "RespostaSim", 2, 0);
    DBEdRespostaNao = Campo<DBEdit>("LbRespostaNao", QStringLiteral("Resposta \"Não\""), "DBEdRespostaNao",
                                    "RespostaNao", 2, 1);
    DBCkbStatus = CampoStatus(2, 3);
    DBMemoObs = Campo<DBMemo>("LbObs", QStringLiteral("Mensagem de Alerta / Observação"), "DBMemoObs", "Obs", 3, 0, 4);
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setRowStretch(7, 1);
    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado para o código"));
    resize(640, 380);
}

void TFrmCadPerg_Anamnese::pNovoRegistro()
{
    ClientDataSet* ds = Cadastro();
    // These flags are stored inverted, 0 meaning ticked, so 1 starts a new question as not
    // chronic, without alert and not mandatory.
    for (const char* campo : {"Cronica", "Alerta", "Obrigatorio"})
        ds->FieldByName(QString::fromLatin1(campo))->SetAsInteger(1);
    // Index 2 of fItensSexo is "Ambos", so a new question applies to both sexes until the user
    // narrows it.
    ds->FieldByName(QStringLiteral("Sexo"))->SetAsInteger(2);
}

void TFrmCadPerg_Anamnese::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsPerg_Anamnese"), [](ClientDataSet& ds) {
        // The answer words are limited to 10 characters and the question to 80, while the alert
        // message is a memo without a size here.
        pAdicionaCampos(ds, {{"ID_Pergunta", FieldType::SmallInt, 0, "ID", true, true},
                             {"Descricao", FieldType::String, 80, "Descrição", true, true, true},
                             {"Sexo", FieldType::SmallInt, 0, "Sexo"},
                             {"Cronica", FieldType::SmallInt, 0, "Patologia Crônica"},
                             {"Alerta", FieldType::SmallInt, 0, "Alerta"},
                             {"Obrigatorio", FieldType::SmallInt, 0, "Obrigatório"},
                             {"RespostaSim", FieldType::String, 10, "Resposta Sim"},
                             {"RespostaNao", FieldType::String, 10, "Resposta Não"},
                             {"Obs", FieldType::Memo, 0, "Mensagem de Alerta / Observação"}});
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UCadPerg_Anamnese.cpp"
