#include "UFiltroPeriodo.h"

#include "core/UControlesCadastro.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>

namespace vemo {

FiltroPeriodo fCriaFiltroPeriodo(QWidget* Dono, QWidget* Pai, QGridLayout* Grade, const QString& sInicio, int iLinha,
                                 int iColuna)
{
    FiltroPeriodo f;
    f.Cds = new ClientDataSet(Dono);
    f.Cds->setObjectName(QStringLiteral("CdsFiltro"));
    f.Cds->AddField(QStringLiteral("Dta_Inicio"), FieldType::Date);
    f.Cds->AddField(QStringLiteral("Dta_Final"), FieldType::Date);
    f.Cds->CreateDataSet();
    f.Cds->Append();
    auto* ds = new DataSource(f.Cds, Dono);
    const auto data = [&](const char* sRotulo, const QString& sTexto, const char* sNome, const char* sCampo,
                          int iCol) {
        Grade->addWidget(MakeLabel(Pai, sRotulo, sTexto), iLinha, iCol);
        auto* d = MakeNamed<DBDataPicker>(Pai, sNome);
        d->setDataSource(ds);
        d->setDataField(QString::fromLatin1(sCampo));
        Grade->addWidget(d, iLinha + 1, iCol);
        return d;
    };
    f.Inicio = data("LbDta_Inicio", sInicio, "DtpInicio", "Dta_Inicio", iColuna);
    f.Final = data("LbDta_Final", QStringLiteral("até"), "DtpFinal", "Dta_Final", iColuna + 1);
    return f;
}

} // namespace vemo
